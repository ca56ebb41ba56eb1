// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/nesting_bound.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST(NestingBound, LeavesPagesWithinTheBoundAlone) {
    const std::string pages[] = {
        "",
        "<div><div><div>x</div></div></div>",
        // Tags that close themselves and void elements never count.
        repeat("<li><p><td><tr><option><br><img src=x>", 50),
        // Nor do tags inside comments, scripts, or quoted attribute values.
        "<!--" + repeat("<div>", 50) + "--><script>" + repeat("<div>", 50) + "</script>" +
            "<a title='" + repeat("<div>", 50) + "'>x</a>",
        repeat("<div/>", 50),
        // Closed elements leave the depth where it was.
        repeat("<div><span>x</span></div>", 50),
    };
    for (const std::string& page : pages) EXPECT_FALSE(bound_nesting(page, 3).has_value()) << page;
}

TEST(NestingBound, DropsTheTagsBeyondTheBoundAndKeepsTheText) {
    const struct {
        std::string_view page, bounded;
    } cases[] = {
        {"<div><div><div>a<div>b<div>c</div></div>d</div></div></div>",
         "<div><div><div>abcd</div></div></div>"},
        {"<a><b><i><u class='x>y'>text</u></i></b></a>", "<a><b><i>text</i></b></a>"},
        {"<span><span><span><SPAN>x</Span></SPAN></span>", "<span><span><span>x</SPAN></span>"},
    };
    for (const auto& each : cases) {
        const auto bounded = bound_nesting(each.page, 3);
        ASSERT_TRUE(bounded.has_value()) << each.page;
        EXPECT_EQ(*bounded, each.bounded) << each.page;
    }
}

}  // namespace
