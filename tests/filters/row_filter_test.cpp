// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/row_filter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

TEST(AndMatch, KeepsATitleThatHoldsEveryTerm) {
    struct Case {
        const char* title;
        const char* keywords;
        std::optional<std::size_t> longest;
        bool kept;
    };
    const Case cases[] = {
        {"Ubuntu Linux 22.04", "ubuntu linux", {}, true},
        {"Ubuntu 22.04", "ubuntu linux", {}, false},
        {"Linux.Ubuntu", "ubuntu linux", {}, true},
        {"Spider Man", "spider-man", {}, true},
        {"Spiderman", "spider man", {}, true},
        {"ÉCOLE", "école", {}, true},
        {"STRASSE", "straße", {}, true},
        {"熊猫 电影 合集", "熊猫 合集", {}, true},
        {"熊猫 电影", "熊猫 合集", {}, false},
        {"anything", "", {}, true},
        {"anything", " -- ", {}, true},
        // A site that cuts its titles at 10 characters: only the keywords'
        // first 9 count, the last term the start of a word.
        {"Ubuntu Lin", "ubuntu linux", 9, true},
        {"Ubuntu Lin", "ubuntu linux", {}, false},
        {"Ubuntu", "ubuntu linux", 9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(title_holds_keywords(c.title, c.keywords, c.longest), c.kept)
            << c.title << " / " << c.keywords;
    }
}

RowFilter compiled(const std::vector<WrittenFilter>& written_filters) {
    auto filter = RowFilter::compile(written_filters);
    if (auto* refusal = std::get_if<std::string>(&filter)) {
        ADD_FAILURE() << *refusal;
        return {};
    }
    return std::get<RowFilter>(filter);
}

TEST(RowFilter, AndMatchWithAndWithoutItsLength) {
    EXPECT_TRUE(compiled({}).keeps("Ubuntu", "debian"));
    EXPECT_FALSE(compiled({{"andmatch", {}, 3}}).keeps("Ubuntu", "debian"));
    EXPECT_TRUE(compiled({{"andmatch", {}, 3}}).keeps("Debian 12", "debian"));
    EXPECT_TRUE(compiled({{"andmatch", {"9"}, 3}}).keeps("Ubuntu Lin", "ubuntu linux"));
    // 0 cuts nothing: every term still counts.
    EXPECT_FALSE(compiled({{"andmatch", {"0"}, 3}}).keeps("Ubuntu", "ubuntu linux"));
}

TEST(RowFilter, RefusesOtherFiltersAndBadLengths) {
    const auto refusal = [](const std::vector<WrittenFilter>& written_filters) {
        auto filter = RowFilter::compile(written_filters);
        return std::holds_alternative<std::string>(filter) ? std::get<std::string>(filter)
                                                           : std::string("(compiled)");
    };
    EXPECT_EQ(refusal({{"trim", {}, 8}}), "line 8: filter \"trim\" is not supported for rows");
    // The debugging filters only write to a log, and are let through.
    EXPECT_EQ(refusal({{"strdump", {}, 7}, {"andmatch", {}, 8}}), "(compiled)");
    EXPECT_EQ(refusal({{"andmatch", {"66x"}, 9}}),
              "line 9: filter \"andmatch\" needs a whole number, not \"66x\"");
    EXPECT_EQ(refusal({{"andmatch", {"1", "2"}, 10}}),
              "line 10: filter \"andmatch\" takes at most one argument");
}

}  // namespace
