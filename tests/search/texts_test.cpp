// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/texts.h"

#include <gtest/gtest.h>

#include "text/codepage.h"

namespace {

struct ElisionCase {
    const char* name;
    const char* address;  // UTF-8
    std::size_t most;
    const char* shown;  // UTF-8
};

TEST(StatusTexts, AnAddressGivesUpItsMiddleAndKeepsItsEnds) {
    const ElisionCase cases[] = {
        {"short enough", "http://a.example/", 28, "http://a.example/"},
        {"exactly the room", "http://abcdefghij.example/", 26, "http://abcdefghij.example/"},
        {"one too many", "http://abcdefghij.example/x", 26, "http://abcdef…ij.example/x"},
        {"long", "https://search.site.example:8443/s/%E5%8A%9F/1/", 28,
         "https://search…/%E5%8A%9F/1/"},
        {"Chinese counts by characters, never split", "http://功夫功夫功夫功夫.example/详情页", 12,
         "http:/…e/详情页"},
        {"empty", "", 28, ""},
    };
    for (const ElisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(elided_in_middle(utf8_to_gbk(c.address), c.most), utf8_to_gbk(c.shown));
    }
}

}  // namespace
