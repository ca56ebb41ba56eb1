// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/history_store.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "search/whole_file.h"

namespace {

namespace fs = std::filesystem;
using keyword_history::Keywords;

class HistoryStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "chenglan-history-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
        folder = root + "/state/chenglan";
    }
    void TearDown() override {
        fs::permissions(root, fs::perms::owner_all);
        if (fs::exists(folder)) fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(root);
    }

    [[nodiscard]] std::string on_disk() const {
        std::ifstream file(folder + "/history", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    void write_history(const std::string& bytes) const {
        ASSERT_EQ(whole_file::make_folders(folder, 0700), 0);
        std::ofstream(folder + "/history", std::ios::binary) << bytes;
    }

    std::string root;
    std::string folder;
};

// Runs `body` in a child process; gives its exit status.
int in_child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(HistoryStoreTest, KeepsKeywordsAcrossRunsInAPrivateFolderAndForgetsThemOnDisk) {
    HistoryStore first(folder);
    EXPECT_FALSE(fs::exists(folder)) << "made before anything was kept";
    for (const char* keyword : {"一", "二", "三", "二"}) {
        EXPECT_EQ(first.remember(keyword).problem, "");
    }
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder + "/history").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(on_disk(), "二\n三\n一\n");

    HistoryStore next_run(folder);
    EXPECT_EQ(next_run.load().keywords, (Keywords{"二", "三", "一"}));
    const HistoryStore::Outcome forgotten = next_run.forget();
    EXPECT_EQ(forgotten.keywords, Keywords{});
    EXPECT_FALSE(fs::exists(folder + "/history"));
    EXPECT_EQ(HistoryStore(folder).load().keywords, Keywords{});
}

TEST_F(HistoryStoreTest, ForgettingMakesNoFolder) {
    EXPECT_EQ(HistoryStore(folder).forget().problem, "");
    EXPECT_FALSE(fs::exists(root + "/state"));
}

// A search in one window after another window's search keeps both.
TEST_F(HistoryStoreTest, AWriteMergesWithWhatIsOnDisk) {
    HistoryStore one(folder);
    HistoryStore other(folder);
    ASSERT_EQ(one.remember("a").problem, "");
    ASSERT_EQ(other.remember("b").problem, "");
    EXPECT_EQ(one.remember("c").keywords, (Keywords{"c", "b", "a"}));
    // The other window's clearing is seen by the next write too.
    ASSERT_EQ(other.forget().problem, "");
    EXPECT_EQ(one.remember("d").keywords, Keywords{"d"});
}

TEST_F(HistoryStoreTest, TwoProcessesWritingAtOnceKeepEveryKeyword) {
    constexpr int each = 40;
    const auto writer = [this](char name) {
        return [this, name] {
            HistoryStore store(folder);
            for (int i = 0; i < each; ++i) {
                if (!store.remember(name + std::to_string(i)).problem.empty()) return 1;
            }
            return 0;
        };
    };
    const pid_t a = ::fork();
    if (a == 0) ::_exit(writer('a')());
    const int b_status = in_child(writer('b'));
    int a_status = 0;
    ::waitpid(a, &a_status, 0);
    ASSERT_EQ(a_status, 0);
    ASSERT_EQ(b_status, 0);
    const Keywords kept = HistoryStore(folder).load().keywords;
    EXPECT_EQ(kept.size(), 2U * each);
    for (int i = 0; i < each; ++i) {
        for (const char* name : {"a", "b"}) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), name + std::to_string(i)), kept.end())
                << name << i;
        }
    }
}

// A writer killed at any moment leaves the old file or the new one.
TEST_F(HistoryStoreTest, AKillWhileWritingLeavesTheOldFileOrTheNew) {
    const std::string old_file = keyword_history::file_text(Keywords(100, "old"));
    Keywords newer;
    for (int i = 0; i < 100; ++i) newer.push_back(std::string(1000, 'n') + std::to_string(i));
    const std::string new_file = keyword_history::file_text(newer);
    for (int round = 0; round < 20; ++round) {
        write_history(old_file);
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (;;) {
                (void)whole_file::replace(folder + "/history", new_file, 0600);
                (void)whole_file::replace(folder + "/history", old_file, 0600);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        const std::string left = on_disk();
        ASSERT_TRUE(left == old_file || left == new_file)
            << "round " << round << ": " << left.size() << " bytes";
        EXPECT_EQ(HistoryStore(folder).load().problem, "");
        // What the killed writer left half made is gone once loaded.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
            << "round " << round;
    }
}

struct CorruptCase {
    const char* name;
    std::function<void(const std::string& file)> make;
    std::string why;
};

TEST_F(HistoryStoreTest, AnUnreadableFileIsSetAsideNamedAndNeverDeleted) {
    const std::vector<CorruptCase> cases = {
        {"not text",
         [](const std::string& file) { std::ofstream(file, std::ios::binary) << "a\n\xFF\xFE\n"; },
         "it is not UTF-8 text"},
        {"a line too long",
         [](const std::string& file) { std::ofstream(file) << std::string(5000, 'x') << "\n"; },
         "line 1 is too long"},
        {"too large",
         [](const std::string& file) {
             std::ofstream(file) << std::string(keyword_history::largest_file + 10, '\n');
         },
         "it is larger than the history can be"},
        {"a folder in its place",
         [](const std::string& file) { fs::create_directories(file + "/inside"); },
         "it is not a file"},
    };
    ASSERT_EQ(whole_file::make_folders(folder, 0700), 0);
    const std::string file = folder + "/history";
    std::string aside = file + ".unreadable";
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const CorruptCase& corrupt = cases[n];
        corrupt.make(file);
        const bool was_folder = fs::is_directory(file);
        const auto size = was_folder ? 0 : fs::file_size(file);
        HistoryStore store(folder);
        const HistoryStore::Outcome loaded = store.load();
        EXPECT_EQ(loaded.keywords, Keywords{}) << corrupt.name;
        EXPECT_EQ(loaded.problem, "chenglan: " + file + " cannot be read (" + corrupt.why +
                                      "); set aside as " + aside)
            << corrupt.name;
        EXPECT_FALSE(fs::exists(file)) << corrupt.name;
        if (was_folder) {
            EXPECT_TRUE(fs::exists(aside + "/inside")) << corrupt.name;
        } else {
            EXPECT_EQ(fs::file_size(aside), size) << corrupt.name;
        }
        // The history starts empty and is kept again.
        EXPECT_EQ(store.remember("k").keywords, Keywords{"k"}) << corrupt.name;
        fs::remove(file);
        aside = file + ".unreadable-" + std::to_string(n + 1);
    }
}

// Writes into a folder that cannot be written: by permissions for a user, by
// a read-only mount in a namespace of its own for root.
TEST_F(HistoryStoreTest, AHistoryThatCannotBeWrittenIsNamedOnceAndKeptInMemory) {
    ASSERT_EQ(whole_file::make_folders(folder, 0700), 0);
    const auto check = [this]() -> int {
        HistoryStore store(folder);
        const HistoryStore::Outcome first = store.remember("a");
        const HistoryStore::Outcome second = store.remember("b");
        const bool named_once =
            first.problem.starts_with("chenglan: the search history cannot be kept in " + folder +
                                      ": ") &&
            second.problem.empty();
        const bool kept = second.keywords == Keywords{"b", "a"};
        return (named_once ? 0 : 1) | (kept ? 0 : 2) | (fs::exists(folder + "/history") ? 4 : 0);
    };
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(check(), 0);
        return;
    }
    const int status = in_child([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
            return 100;
        }
        return check();
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 100) GTEST_SKIP() << "no mount namespace";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not named once, 2: not kept, 4: written";
}

TEST_F(HistoryStoreTest, ReplacingFollowsALinkAndKeepsThePermissions) {
    ASSERT_EQ(whole_file::make_folders(root + "/dotfiles", 0700), 0);
    const std::string target = root + "/dotfiles/chenglan.conf";
    const std::string link = root + "/chenglan.conf";
    std::ofstream(target) << "old\n";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, link);
    ASSERT_EQ(whole_file::replace(link, "new\n", 0600).error, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(whole_file::read(target, 100).bytes, "new\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(root + "/dotfiles"), fs::directory_iterator()),
              1)
        << "a new file left behind";
}

}  // namespace
