// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The path is only a name: read takes the contents from each case's string and never opens the
// path, and the path comes back in given.file and inside every refusal.
constexpr const char* path = "/home/u/.config/chenglan/chenglan.conf";
// The path as a refusal names it.
const std::string shown_path = "\"" + std::string(path) + "\"";

// One row of the format table: the text of a file, the roots and the notice page the reader should
// find in it, and the exact refusals it should give; an empty string means no value was read.
struct FormatCase {
    const char* name;
    std::string contents;
    // This is compared with addresses::joined_roots of the roots read, so a case with several
    // roots writes them here as one string with single spaces between them.
    std::string search_root;
    std::string notice_page;
    // These are compared whole and in order, so a case that expects no refusal fails if the reader
    // adds any message.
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
        {"comments and blank lines",
         "# search-root=http://no\n;notice-url=http://no\n\n  \n",
         "",
         "",
         {}},
        {"keys under [General] count as keys outside any section",
         "[General]\nsearch-root=http://general\nnotice-url=http://general/n\n",
         "http://general",
         "http://general/n",
         {}},
        {"[General] after another section counts again",
         "[x]\nsearch-root=http://no\n[General]\nnotice-url=http://general/n\n",
         "",
         "http://general/n",
         {std::string("chenglan: ignored search-root in ") + shown_path +
          ", line 2: it stands in section \"[x]\""}},
        {"keys in another section, named; other keys there passed over",
         "search-root=http://top\n[x]\nsearch-root=http://no\nnotice-url=http://no\nother=1\n",
         "http://top",
         "",
         {std::string("chenglan: ignored search-root in ") + shown_path +
              ", line 3: it stands in section \"[x]\"",
          std::string("chenglan: ignored notice-url in ") + shown_path +
              ", line 4: it stands in section \"[x]\""}},
        {"a bracket that is not closed opens nothing",
         "[oops\nsearch-root=http://top\n[a]b]\n",
         "http://top",
         "",
         {std::string("chenglan: ignored line 1 in ") + shown_path +
              ": \"[oops\" is not a whole [section] line",
          std::string("chenglan: ignored line 3 in ") + shown_path +
              ": \"[a]b]\" is not a whole [section] line"}},
        {"unknown keys, with the known key they resemble",
         "search_root=http://no\nSearch-Root=http://no\nnotice-URL=x\nupdatecheck=off\n"
         "update-chek=off\ncolour=red\n",
         "",
         "",
         {std::string("chenglan: ignored line 1 in ") + shown_path +
              ": unknown key \"search_root\"; did you mean search-root?",
          std::string("chenglan: ignored line 2 in ") + shown_path +
              ": unknown key \"Search-Root\"; did you mean search-root?",
          std::string("chenglan: ignored line 3 in ") + shown_path +
              ": unknown key \"notice-URL\"; did you mean notice-url?",
          std::string("chenglan: ignored line 4 in ") + shown_path +
              ": unknown key \"updatecheck\"; did you mean update-check?",
          std::string("chenglan: ignored line 5 in ") + shown_path +
              ": unknown key \"update-chek\"; did you mean update-check?",
          std::string("chenglan: ignored line 6 in ") + shown_path + ": unknown key \"colour\""}},
        {"no key",
         " = http://x\n",
         "",
         "",
         {std::string("chenglan: ignored line 1 in ") + shown_path +
          ": \"= http://x\" has no key before \"=\""}},
        {"empty values, bare or quoted, refused by name; the one before stands",
         "search-root=http://one\nsearch-root=\nnotice-url = \"\" \n",
         "http://one",
         "",
         {std::string("chenglan: ignored search-root in ") + shown_path +
              ", line 2: the value is empty",
          std::string("chenglan: ignored notice-url in ") + shown_path +
              ", line 3: the value is empty"}},
        {"key written twice",
         "search-root=http://one\n\n[General]\nsearch-root=http://two\n",
         "http://two",
         "",
         {std::string("chenglan: ignored search-root in ") + shown_path +
          ", line 1: written again on line 4"}},
        {"line without =",
         "search-root http://host\n",
         "",
         "",
         {std::string("chenglan: ignored line 1 in ") + shown_path +
          ": \"search-root http://host\" is not key=value"}},
        {"a refused line: controls, C1, bad bytes and hidden marks escaped",
         "\x1B[31m\x7F\xC2\x9B\xFF\xE2\x80\xAE 功夫\n",
         "",
         "",
         {std::string("chenglan: ignored line 1 in ") + shown_path +
          ": \"\\x1B[31m\\x7F\\xC2\\x9B\\xFF\\xE2\\x80\\xAE 功夫\" is not key=value"}},
        {"a long line, cut after 80 characters",
         std::string(300 * 1024, 'x') + "\n",
         "",
         "",
         {std::string("chenglan: ignored line 1 in ") + shown_path + ": \"" + std::string(80, 'x') +
          "\"… is not key=value"}},
        {"empty file", "", "", "", {}},
        {"a search root of blanks alone is empty",
         "search-root=\" \t \"\n",
         "",
         "",
         {std::string("chenglan: ignored search-root in ") + shown_path +
          ", line 1: the value is empty"}},
    };
    for (const FormatCase& c : cases) {
        // SCOPED_TRACE attaches the case name to each failure in this pass of the loop, so a
        // failing expectation names its case.
        SCOPED_TRACE(c.name);
        const settings_file::Reading reading = settings_file::read(path, c.contents);
        // Origin and file are checked in every case, the empty file included, so they must be set
        // even when no key is read.
        EXPECT_EQ(reading.given.origin, addresses::Origin::settings_file);
        EXPECT_EQ(reading.given.file, path);
        // The words of a search-root value, one space between them.
        EXPECT_EQ(addresses::joined_roots(reading.given.search_roots), c.search_root);
        EXPECT_EQ(reading.given.notice_page, c.notice_page);
        EXPECT_EQ(reading.refusals, c.refusals);
    }
}

// site= chooses a definition by its id; a [site:ID] section holds that
// site's own settings, any names, values by the file's rules; the program's
// keys in another section are still named and passed over.
TEST(SettingsFile, ASiteIsChosenByIdAndItsSectionHoldsItsSettings) {
    using Values = settings_file::SiteSettingValues;
    // This table's site field is the id that a site= line chose, settings holds the name and value
    // pairs found under each [site:ID] section, and refusals lists the messages in order.
    const struct {
        const char* name;
        std::string contents;
        std::string site;
        // The first case writes sort before free in the file but lists free first here, and the
        // two are still expected to be equal.
        settings_file::SiteSettings settings;
        std::vector<std::string> refusals;
    } cases[] = {
        {"site and its section",
         "site = demo-table\n[site:demo-table]\nsort = \"seeders; desc\"\nfree=true\n",
         "demo-table",
         {{"demo-table", Values{{"free", "true"}, {"sort", "seeders; desc"}}}},
         {}},
        {"sections of several sites, [General] in between",
         "[site:a]\nx=1\n[General]\nsite=b\n[site:b]\nx=2\nsearch-root=kept as a setting\n",
         "b",
         {{"a", Values{{"x", "1"}}},
          {"b", Values{{"x", "2"}, {"search-root", "kept as a setting"}}}},
         {}},
        {"site in another section is passed over by name",
         "[x]\nsite=a\n",
         "",
         {},
         {"chenglan: ignored site in " + shown_path + ", line 2: it stands in section \"[x]\""}},
        {"an empty setting and one written twice",
         "[site:a]\nx=\ny=1\ny=2\n",
         "",
         {{"a", Values{{"y", "2"}}}},
         {"chenglan: ignored x in " + shown_path + ", line 2: the value is empty",
          "chenglan: ignored y in " + shown_path + ", line 3: written again on line 4"}},
        {"a section that names no site reads as another section",
         "[site:]\nx=1\n[site: a]\nsite=b\n",
         "",
         {},
         {"chenglan: ignored line 1 in " + shown_path + ": \"[site:]\" names no site id",
          "chenglan: ignored line 3 in " + shown_path + ": \"[site: a]\" names no site id",
          "chenglan: ignored site in " + shown_path +
              ", line 4: it stands in section \"[site: a]\""}},
        {"an empty site= is refused",
         "site=\"\"\n",
         "",
         {},
         {"chenglan: ignored site in " + shown_path + ", line 1: the value is empty"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One call to read fills given, site, site_settings and refusals together, so a single
        // file can mix the program's keys with site sections.
        const settings_file::Reading reading = settings_file::read(path, c.contents);
        // An empty expected site means no site= line was taken: none was written, it stood in
        // another section, or its value was empty.
        EXPECT_EQ(reading.site, c.site);
        EXPECT_EQ(reading.site_settings, c.settings);
        EXPECT_EQ(reading.refusals, c.refusals);
    }
}

// Several roots in one value, parted by any run of spaces and tabs; they
// reach the address rule one by one, in the order written.
TEST(SettingsFile, ASearchRootValueHoldsTheRootsBetweenItsBlanks) {
    // The value has a double space, a tab and a trailing blank between and after its words; the
    // expected list shows that these blanks give no empty roots.
    const settings_file::Reading reading = settings_file::read(
        path, "search-root = http://one  https://two:8443/x\thttp://one \"http://q\"\n");
    EXPECT_EQ(reading.given.search_roots,
              (std::vector<std::string>{"http://one", "https://two:8443/x", "http://one",
                                        "\"http://q\""}));
    // Splitting one value into several roots raises no message.
    EXPECT_TRUE(reading.refusals.empty());
}

// update_check is optional: it stays nullopt when no accepted line set it, so a refused word, an
// empty value or a line in another section leaves it unset, not false.
struct UpdateCheckCase {
    const char* name;
    std::string contents;
    std::optional<bool> update_check;
    std::vector<std::string> refusals;
};

TEST(SettingsFile, TheUpdateCheckIsOnOrOffAndAnyOtherValueIsRefusedByName) {
    const std::vector<UpdateCheckCase> cases = {
        {"not given", "search-root=http://x\n", std::nullopt, {}},
        {"off", "update-check=off\n", false, {}},
        {"on, quoted, under [General]", "[General]\nupdate-check = \"on\"\n", true, {}},
        {"the last one written",
         "update-check=off\nupdate-check=on\n",
         true,
         {std::string("chenglan: ignored update-check in ") + shown_path +
          ", line 1: written again on line 2"}},
        {"another word",
         "update-check=no\n",
         std::nullopt,
         {std::string("chenglan: ignored update-check in ") + shown_path +
          ", line 1: \"no\" is neither on nor off"}},
        {"letter case counts; the one before stands",
         "update-check=off\nupdate-check=On\n",
         false,
         {std::string("chenglan: ignored update-check in ") + shown_path +
          ", line 2: \"On\" is neither on nor off"}},
        {"empty",
         "update-check=\n",
         std::nullopt,
         {std::string("chenglan: ignored update-check in ") + shown_path +
          ", line 1: the value is empty"}},
        {"in another section",
         "[x]\nupdate-check=off\n",
         std::nullopt,
         {std::string("chenglan: ignored update-check in ") + shown_path +
          ", line 2: it stands in section \"[x]\""}},
    };
    for (const UpdateCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const settings_file::Reading reading = settings_file::read(path, c.contents);
        // Comparing the optional tells apart the three results: not given (nullopt), off (false)
        // and on (true).
        EXPECT_EQ(reading.update_check, c.update_check);
        EXPECT_EQ(reading.refusals, c.refusals);
    }
}

// resembles is the known key that resembling_key should return; an empty string means no
// suggestion.
struct ResemblingCase {
    const char* key;
    const char* resembles;
};

TEST(SettingsFile, AnUnknownKeyResemblesAKnownOneOnlyWhenCloseToIt) {
    // Keys close to a known key get a suggestion: a different separator or letter case, a missing
    // dash, two letters swapped, one letter changed or one added. Fragments and other words that
    // share part of a known key, such as root, url, notice-page and search-site, get none, and so
    // do the empty key and colour.
    const ResemblingCase cases[] = {
        {"search_root", "search-root"},
        {"SEARCH ROOT", "search-root"},
        {"searchroot", "search-root"},
        {"serach-root", "search-root"},
        {"notice_url", "notice-url"},
        {"notice-uri", "notice-url"},
        {"update_check", "update-check"},
        {"update-checks", "update-check"},
        {"root", ""},
        {"url", ""},
        {"notice-page", ""},
        {"search-site", ""},
        {"", ""},
        {"colour", ""},
    };
    for (const ResemblingCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The results match the "did you mean" parts of the unknown-key refusals in the format
        // table, for example search_root to search-root, and colour with no suggestion.
        EXPECT_EQ(settings_file::resembling_key(c.key), c.resembles);
    }
}

}  // namespace
