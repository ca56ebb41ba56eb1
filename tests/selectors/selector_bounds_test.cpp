// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "search/html/html_tree.h"
#include "search/selectors/selector.h"
#include "tests/selectors/selection.h"

namespace {

std::string repeat(std::string_view part, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += part;
    return out;
}

bool accepted(const std::string& selector) {
    return std::holds_alternative<Selector>(Selector::parse(selector));
}

std::string refusal(const std::string& selector) {
    auto parsed = Selector::parse(selector);
    const auto* text = std::get_if<std::string>(&parsed);
    return text != nullptr ? *text : std::string();
}

TEST(SelectorBounds, Length) {
    const auto of_length = [](std::size_t length) {
        return "[title=\"" + std::string(length - 10, 'x') + "\"]";
    };
    EXPECT_EQ(of_length(Selector::most_length).size(), Selector::most_length);
    EXPECT_TRUE(accepted(of_length(Selector::most_length)));
    EXPECT_NE(refusal(of_length(Selector::most_length + 1)).find("longer than"), std::string::npos);
}

TEST(SelectorBounds, Parts) {
    const auto parts = [](int count) { return "a" + repeat(" a", count - 1); };
    EXPECT_TRUE(accepted(parts(Selector::most_parts)));
    EXPECT_NE(refusal(parts(Selector::most_parts + 1)).find("more than 32 parts"),
              std::string::npos);
    // Arguments' parts count too.
    EXPECT_FALSE(accepted(":not(" + parts(Selector::most_parts) + ")"));
}

TEST(SelectorBounds, Nesting) {
    const auto nested = [](int depth) { return repeat(":not(", depth) + "a" + repeat(")", depth); };
    EXPECT_TRUE(accepted(nested(Selector::most_nesting)));
    EXPECT_NE(refusal(nested(Selector::most_nesting + 1)).find("nests deeper than 16"),
              std::string::npos);
    EXPECT_NE(refusal(repeat(":is(", 1000)).find("nests deeper"), std::string::npos);
}

// A page built to make matching slow: every element an ancestor of the next
// (the tree holds them at its depth bound) and a hundred thousand siblings.
// The answers must come out right; the sanitizer build shows the stack holds.
TEST(SelectorBounds, HostilePagesGiveRightAnswers) {
    std::string deep = repeat("<div><span>", 20'000) + "<i>x</i>";
    HtmlTree deep_tree = HtmlTree::parse(deep);
    const struct {
        std::string_view selector;
        std::size_t count;
    } deep_cases[] = {
        {"div:has(b)", 0},      {"div div div div b", 0},         {"body > div > span > div", 1},
        {"div:contains(y)", 0}, {":not(p) :not(p) :not(p) b", 0}, {"i:has(+ b), i ~ b", 0},
    };
    for (const auto& each : deep_cases)
        EXPECT_EQ(compiled(each.selector).select(deep_tree.document()).size(), each.count)
            << each.selector;

    HtmlTree wide = HtmlTree::parse("<ul>" + repeat("<li>x</li>", 100'000) + "<li id=last>y</li>");
    const struct {
        std::string_view selector;
        std::size_t count;
    } wide_cases[] = {
        {"li:has(~ #last)", 100'000}, {"li:has(~ b)", 0}, {"#last ~ li", 0},
        {"li ~ li ~ #last", 1},       {"b ~ li", 0},      {"li:nth-last-of-type(100000)", 1},
        {"li:contains(y)", 1},
    };
    for (const auto& each : wide_cases)
        EXPECT_EQ(compiled(each.selector).select(wide.document()).size(), each.count)
            << each.selector;
}

}  // namespace
