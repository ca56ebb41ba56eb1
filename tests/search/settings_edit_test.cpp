// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/settings_file.h"

namespace {

struct EditCase {
    const char* name;
    std::string before;
    std::string after;
};

constexpr const char* root = "http://new.example";

// Only the line that counts changes; every other byte stays as it was.
TEST(SettingsEdit, ChangesOnlyTheLineThatCounts) {
    const std::vector<EditCase> cases = {
        {"empty file", "", "search-root=http://new.example\n"},
        {"hand-written file with CRLF, comments and a [General] section",
         "\xEF\xBB\xBF# my settings\r\n\r\n; old site:\r\n[General]\r\n"
         "  search-root = \"http://old.example\"  \r\nupdate-check=off\r\n\r\n[Other]\r\n"
         "search-root=http://other.example\r\n",
         "\xEF\xBB\xBF# my settings\r\n\r\n; old site:\r\n[General]\r\n"
         "search-root=http://new.example\r\nupdate-check=off\r\n\r\n[Other]\r\n"
         "search-root=http://other.example\r\n"},
        {"the later of two counts", "search-root=http://a\nsearch-root=http://b\n",
         "search-root=http://a\nsearch-root=http://new.example\n"},
        {"added after the last line that counts, in its line ends",
         "# c\r\nupdate-check=on\r\n# trailing\r\n[Other]\r\nx=1\r\n",
         "# c\r\nupdate-check=on\r\nsearch-root=http://new.example\r\n# trailing\r\n[Other]\r\n"
         "x=1\r\n"},
        {"added under [General] when only that counts",
         "[General]\nupdate-check=on\n[Other]\nx=1\n",
         "[General]\nupdate-check=on\nsearch-root=http://new.example\n[Other]\nx=1\n"},
        {"added before the first section when no line counts",
         "# c\n[Other]\nsearch-root=http://other\n",
         "# c\nsearch-root=http://new.example\n[Other]\nsearch-root=http://other\n"},
        {"a last line without an end gets one", "update-check=on",
         "update-check=on\nsearch-root=http://new.example\n"},
        {"a last key line without an end keeps none", "a=1\nsearch-root=http://old",
         "a=1\nsearch-root=http://new.example"},
        {"a key that only begins the same is another key", "search-roots=http://x\n",
         "search-roots=http://x\nsearch-root=http://new.example\n"},
    };
    for (const EditCase& edit : cases) {
        const std::string after = settings_file::with_value(edit.before, "search-root", root);
        EXPECT_EQ(after, edit.after) << edit.name;
        // What the reader finds in it is the new value.
        EXPECT_EQ(settings_file::read("f", after).given.search_roots,
                  std::vector<std::string>{root})
            << edit.name;
    }
}

TEST(SettingsEdit, SwitchesAreReadAndWrittenAsOnOrOff) {
    const std::string file = settings_file::with_value("history=on\n", "history", "off");
    EXPECT_EQ(file, "history=off\n");
    EXPECT_EQ(settings_file::read("f", file).history, false);
    EXPECT_EQ(settings_file::read("f", "history=on\n").history, true);
    EXPECT_EQ(settings_file::read("f", "").history, std::nullopt);
    const settings_file::Reading refused = settings_file::read("f", "history=yes\n");
    EXPECT_EQ(refused.history, std::nullopt);
    ASSERT_EQ(refused.refusals.size(), 1U);
    EXPECT_EQ(refused.refusals[0],
              "chenglan: ignored history in \"f\", line 1: \"yes\" is neither on nor off");
}

}  // namespace
