// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* path = "/home/u/.config/chenglan/chenglan.conf";

struct FormatCase {
    const char* name;
    std::string contents;
    std::string search_root;
    std::string notice_page;
    std::vector<std::string> refusals;
};

// Every byte of a value reaches the address rule as written; only the quotes
// around a whole value and the blanks around it are the format's own.
TEST(SettingsFile, ValuesAreReadExactlyAsWrittenOrRefusedByName) {
    const std::vector<FormatCase> cases = {
        {"semicolon and comma",
         "notice-url=http://host/notice;v=1,2\n",
         "",
         "http://host/notice;v=1,2",
         {}},
        {"backslashes", "search-root=http://host/a\\b\\n\\\\\n", "http://host/a\\b\\n\\\\", "", {}},
        {"hash inside a value",
         "search-root=http://host/#top ; not a comment\n",
         "http://host/#top ; not a comment",
         "",
         {}},
        {"quoted value", "search-root = \"http://host/;a,b\"  \n", "http://host/;a,b", "", {}},
        {"quotes inside a value", "search-root=http://host/\"q\"\n", "http://host/\"q\"", "", {}},
        {"opening quote alone", "search-root=\"http://host/\n", "\"http://host/", "", {}},
        {"byte-order mark and CRLF",
         "\xEF\xBB\xBFsearch-root=http://host/s\r\nnotice-url=http://host/n\r\n",
         "http://host/s",
         "http://host/n",
         {}},
        {"carriage return inside a line",
         "search-root=http://host/\rx\n",
         "http://host/\rx",
         "",
         {}},
        {"last line without line end", "\tnotice-url=http://host/n", "", "http://host/n", {}},
        {"comments, blank lines, other keys",
         "# search-root=http://no\n;notice-url=http://no\n\n  \nSearch-Root=http://no\nother=1\n",
         "",
         "",
         {}},
        {"key in a section",
         "search-root=http://top\n[General]\nsearch-root=http://no\nnotice-url=http://no\n",
         "http://top",
         "",
         {std::string("chenglan: ignored search-root in ") + path +
              ", line 3: it stands in section [General]",
          std::string("chenglan: ignored notice-url in ") + path +
              ", line 4: it stands in section [General]"}},
        {"key written twice",
         "search-root=http://one\n\nsearch-root=http://two\n",
         "http://two",
         "",
         {std::string("chenglan: ignored search-root in ") + path +
          ", line 1: written again on line 3"}},
        {"line without =",
         "search-root http://host\n",
         "",
         "",
         {std::string("chenglan: ignored line 1 in ") + path +
          ": \"search-root http://host\" is not key=value"}},
        {"empty file", "", "", "", {}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const settings_file::Reading reading = settings_file::read_addresses(path, c.contents);
        EXPECT_EQ(reading.given.origin, addresses::Origin::settings_file);
        EXPECT_EQ(reading.given.file, path);
        EXPECT_EQ(reading.given.search_root, c.search_root);
        EXPECT_EQ(reading.given.notice_page, c.notice_page);
        EXPECT_EQ(reading.refusals, c.refusals);
    }
}

}  // namespace
