// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/keyword_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using keyword_history::Keywords;

Keywords numbered(int from, int count) {
    Keywords keywords;
    for (int i = from; i < from + count; ++i) keywords.push_back("k" + std::to_string(i));
    return keywords;
}

struct KeptCase {
    const char* name;
    Keywords before;
    std::string searched;
    Keywords after;
};

TEST(KeywordHistory, KeepsEachSearchedKeywordOnceMostRecentFirstUpToTheLimit) {
    const std::string too_long(keyword_history::longest_line + 1, 'x');
    const std::string longest(keyword_history::longest_line, 'x');
    Keywords full_then_new = numbered(0, 99);
    full_then_new.insert(full_then_new.begin(), "new");
    Keywords searched_again = numbered(0, 100);
    searched_again.erase(searched_again.begin() + 57);
    searched_again.insert(searched_again.begin(), "k57");
    const std::vector<KeptCase> cases = {
        {"first keyword", {}, "功夫2", {"功夫2"}},
        {"newest first", {"a", "b"}, "c", {"c", "a", "b"}},
        {"searched again moves to the top", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"already on top", {"a", "b"}, "a", {"a", "b"}},
        {"letter case tells keywords apart", {"abc"}, "ABC", {"ABC", "abc"}},
        {"blanks are kept as typed", {"a"}, " a ", {" a ", "a"}},
        {"the oldest goes beyond the limit", numbered(0, 100), "new", full_then_new},
        {"searched again when full drops none", numbered(0, 100), "k57", searched_again},
        {"the empty keyword is not kept", {"a"}, "", {"a"}},
        {"bytes that are not UTF-8 are not kept", {"a"}, "\xB9\xA6\xB7\xF2", {"a"}},
        {"a keyword longer than a line is not kept", {"a"}, too_long, {"a"}},
        {"the longest keyword is kept", {}, longest, {longest}},
        {"line breaks and backslashes are kept", {}, "a\\n\nb\r", {"a\\n\nb\r"}},
    };
    for (const KeptCase& kept : cases) {
        EXPECT_EQ(keyword_history::with_searched(kept.before, kept.searched), kept.after)
            << kept.name;
    }
}

// Whatever is kept comes back from its file exactly.
TEST(KeywordHistory, FileGivesBackExactlyWhatWasKept) {
    const Keywords kept = {
        "功夫2", "a\\b",     "line\nbreak", "cr\rhere",
        "\\n",   " blanks ", "😀",           std::string(keyword_history::longest_line / 2, '\\')};
    const std::string file = keyword_history::file_text(kept);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), static_cast<long>(kept.size()));
    const keyword_history::Reading reading = keyword_history::read(file);
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.keywords, kept);
    EXPECT_EQ(keyword_history::read("").keywords, Keywords{});
}

struct ReadCase {
    const char* name;
    std::string file;
    Keywords keywords;
    std::string problem;
};

TEST(KeywordHistory, ReadsWhatItWroteAndNamesWhatItDidNot) {
    const std::string long_line(keyword_history::longest_line + 1, 'x');
    std::string hundred_and_one;
    for (const std::string& keyword : numbered(0, 101)) hundred_and_one += keyword + "\n";
    const std::vector<ReadCase> cases = {
        {"no last line end", "a\nb", {"a", "b"}, ""},
        {"blank lines passed over", "a\n\n\nb\n", {"a", "b"}, ""},
        {"a later copy is older", "a\nb\na\n", {"a", "b"}, ""},
        {"beyond the limit dropped", hundred_and_one, numbered(0, 100), ""},
        {"not UTF-8", "a\n\xB9\xA6\xB7\xF2\n", {}, "it is not UTF-8 text"},
        {"a surrogate", "\xED\xA0\x80\n", {}, "it is not UTF-8 text"},
        {"zero byte", std::string("a\0b\n", 4), {}, "it holds a zero byte"},
        {"line too long", "a\n" + long_line + "\n", {}, "line 2 is too long"},
        {"unknown escape", "a\nb\\t\n", {}, "line 2 holds an escape this program does not write"},
        {"escape cut off", "a\\", {}, "line 1 holds an escape this program does not write"},
        {"too large",
         std::string(keyword_history::largest_file + 1, '\n'),
         {},
         "it is larger than the history can be"},
    };
    for (const ReadCase& read : cases) {
        const keyword_history::Reading reading = keyword_history::read(read.file);
        EXPECT_EQ(reading.keywords, read.keywords) << read.name;
        EXPECT_EQ(reading.problem, read.problem) << read.name;
    }
}

}  // namespace
