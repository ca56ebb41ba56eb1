// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_edit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "search/files_lock.h"
#include "search/settings_file.h"
#include "search/whole_file.h"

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

// Taking a key out (the built-in site chosen again) drops every line of it
// that counts, so that no earlier one comes to count in its place, and
// nothing else; several changes go in together.
TEST(SettingsEdit, TakesOutEveryLineOfAKeyThatCountsAndOnlyThose) {
    using settings_file::Change;
    const struct {
        const char* name;
        std::string before;
        std::vector<Change> changes;
        std::string after;
    } cases[] = {
        {"the one line, CRLF and mark kept",
         "\xEF\xBB\xBF# c\r\nsite=demo\r\nupdate-check=off\r\n",
         {{"site", std::nullopt}},
         "\xEF\xBB\xBF# c\r\nupdate-check=off\r\n"},
        {"every counting line, not comments or other sections",
         "site=a\n# site=b\n[General]\n site = c \n[site:a]\nsite=x\n[Other]\nsite=d\n",
         {{"site", std::nullopt}},
         "# site=b\n[General]\n[site:a]\nsite=x\n[Other]\nsite=d\n"},
        {"nothing to take out", "update-check=on", {{"site", std::nullopt}}, "update-check=on"},
        {"a site and its mirror in one go",
         "search-root=http://old\n[site:demo]\nsort=1\n",
         {{"site", "demo"}, {"search-root", std::nullopt}},
         "site=demo\n[site:demo]\nsort=1\n"},
    };
    for (const auto& edit : cases) {
        const std::string after = settings_file::with_changes(edit.before, edit.changes);
        EXPECT_EQ(after, edit.after) << edit.name;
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

namespace fs = std::filesystem;

// A settings file in a folder of the test's own, hand-written, with the
// person's state folder beside it.
class SettingsWriteTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "chenglan-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
        config = root + "/config/chenglan";
        file = config + "/chenglan.conf";
        state = root + "/state/chenglan";
        ASSERT_EQ(whole_file::make_folders(config, 0700), 0);
        ASSERT_EQ(whole_file::replace(file, hand_written, 0644).error, 0);
    }
    void TearDown() override {
        fs::permissions(config, fs::perms::owner_all);
        fs::remove_all(root);
    }
    [[nodiscard]] std::string on_disk() const { return whole_file::read(file, 10000).bytes; }

    const std::string hand_written = "# mine\r\n\r\n[Other]\r\nx=1\r\n";
    std::string root;
    std::string config;
    std::string file;
    std::string state;
};

// Two processes that each change their own line many times, at once: under
// the one lock neither loses the other's change, and the hand-written lines
// stay byte for byte.
TEST_F(SettingsWriteTest, TwoWritersOfDifferentLinesKeepBothChanges) {
    constexpr int each = 40;
    // Each writer finds its own last change still there before the next.
    const auto writer = [this](const std::string& key) {
        for (int i = 1; i <= each; ++i) {
            const settings_file::Written written =
                settings_file::set_in_file(file, {{key, std::to_string(i)}}, state);
            if (!written.problem.empty()) return 1;
            if (on_disk().find("\n" + key + "=" + std::to_string(i) + "\r\n") ==
                std::string::npos) {
                return 2;
            }
        }
        return 0;
    };
    const pid_t other = ::fork();
    if (other == 0) ::_exit(writer("notice-url"));
    const int mine = writer("search-root");
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not written, 2: its change lost";
    EXPECT_EQ(mine, 0) << "1: not written, 2: its change lost";
    const std::string kept = on_disk();
    EXPECT_TRUE(kept.starts_with("# mine\r\n\r\n")) << kept;
    EXPECT_TRUE(kept.ends_with("\r\n[Other]\r\nx=1\r\n")) << kept;
    const std::string last = std::to_string(each) + "\r\n";
    EXPECT_NE(kept.find("\nsearch-root=" + last), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nnotice-url=" + last), std::string::npos) << kept;
}

// A lock that another holds for longer than the writer waits leaves the file
// as it was, and says why.
TEST_F(SettingsWriteTest, ALockHeldTooLongLeavesTheFileAsItWas) {
    ASSERT_EQ(whole_file::make_folders(state, 0700), 0);
    const int held =
        ::open((state + "/" + FilesLock::file_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    int asked = 0;
    const settings_file::Written written = settings_file::set_in_file(
        file, {{"search-root", "http://new.example"}}, state, [&] { return ++asked < 3; });
    ::close(held);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(written.error, EWOULDBLOCK);
    EXPECT_EQ(written.problem, "chenglan: " + file +
                                   " cannot be written: another window held the lock " + state +
                                   "/history.lock too long");
    EXPECT_EQ(on_disk(), hand_written);
}

// A folder that can be written but not read: the new file is renamed into
// place, and only the flush of the folder fails. That is a change made, with
// a warning. Root reads every folder, so the check runs as another user.
TEST_F(SettingsWriteTest, AFolderNotFlushedAfterTheRenameIsAChangeMadeWithAWarning) {
    const auto check = [this]() -> int {
        if (::chmod(config.c_str(), 0300) != 0) return 10;
        const settings_file::Written written =
            settings_file::set_in_file(file, {{"search-root", "http://new.example"}}, {});
        if (!written.problem.empty()) return 1;
        if (written.warning !=
            "chenglan: " + file +
                " was written, but its folder could not be flushed: " + std::strerror(EACCES)) {
            return 2;
        }
        return 0;
    };
    int result = 0;
    if (::geteuid() != 0) {
        result = check();
    } else {
        const pid_t child = ::fork();
        if (child == 0) {
            constexpr uid_t nobody = 65534;
            const bool handed = ::chmod(root.c_str(), 0711) == 0 &&
                                ::chmod((root + "/config").c_str(), 0711) == 0 &&
                                ::chown(config.c_str(), nobody, nobody) == 0 &&
                                ::chown(file.c_str(), nobody, nobody) == 0 &&
                                ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
            ::_exit(handed ? check() : 11);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    EXPECT_EQ(result, 0) << "1: told as not written, 2: no warning, 10 and 11: no set-up";
    fs::permissions(config, fs::perms::owner_all);
    EXPECT_EQ(on_disk(), "# mine\r\n\r\nsearch-root=http://new.example\r\n[Other]\r\nx=1\r\n");
}

}  // namespace
