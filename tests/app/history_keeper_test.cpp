// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The person's files' calls on a thread of their own: made in the order
// asked, never on the window's thread, and waited for at close within a
// bound.

#include "app/history_keeper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "event_wait.h"
#include "search/whole_file.h"

namespace {

namespace fs = std::filesystem;
using keyword_history::Keywords;

class HistoryKeeperTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "chenglan-keeper-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
        folder = root + "/state/chenglan";
    }
    void TearDown() override {
        if (lock_fd >= 0) ::close(lock_fd);
        fs::remove_all(root);
    }

    // The offers, each with whether it came on the window's thread.
    HistoryKeeper::Offer recorder() {
        return [this](Keywords keywords) {
            offers.push_back(std::move(keywords));
            on_window_thread.push_back(QThread::currentThread() == context.thread());
        };
    }

    // Holds the history's lock as another window would, until let go.
    void hold_lock() {
        ASSERT_EQ(whole_file::make_folders(folder, 0700), 0);
        lock_fd = ::open((folder + "/history.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock_fd, 0);
        ASSERT_EQ(::flock(lock_fd, LOCK_EX), 0);
    }
    void let_go() {
        ::close(lock_fd);
        lock_fd = -1;
    }

    [[nodiscard]] Keywords on_disk() const { return HistoryStore(folder).load().keywords; }

    std::string root;
    std::string folder;
    QObject context;
    std::vector<Keywords> offers;
    std::vector<bool> on_window_thread;
    int lock_fd = -1;
};

// With the files held by another, every call returns at once; once they are
// let go, the calls are made in the order asked, the settings' line under
// the same lock as the history. Only the last history call's keywords are
// offered, and each settings change is answered, on the window's thread.
TEST_F(HistoryKeeperTest, CallsAreMadeInTheOrderAskedWhileTheWindowsThreadGoesOn) {
    HistoryKeeper keeper(context, folder, recorder());
    const std::string settings = root + "/config/chenglan.conf";
    std::vector<std::string> answers;
    const auto answer = [&](const settings_file::Written& written) {
        answers.push_back(written.problem);
        on_window_thread.push_back(QThread::currentThread() == context.thread());
    };
    hold_lock();
    keeper.load();
    keeper.remember("a");
    keeper.change_settings(settings, {{"history", "on"}}, answer);
    keeper.forget();
    keeper.remember("b");
    keeper.remember("c");
    keeper.remember("b");
    keeper.change_settings(settings, {{"search-root", "http://a.example"}}, answer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(offers.empty());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(fs::exists(folder + "/history"));
    EXPECT_FALSE(fs::exists(settings));

    let_go();
    ASSERT_TRUE(process_events_until([&] { return answers.size() == 2; }));
    EXPECT_EQ(offers, (std::vector<Keywords>{{"b", "c"}}));
    EXPECT_EQ(answers, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(on_window_thread, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(on_disk(), (Keywords{"b", "c"})) << "the forget came before b, after a";
    EXPECT_EQ(whole_file::read(settings, 1000).bytes, "history=on\nsearch-root=http://a.example\n");
}

// Closing straight after the calls waits for them: nothing asked is lost.
TEST_F(HistoryKeeperTest, ClosingWaitsForTheCallsAskedBeforeIt) {
    Keywords asked;
    {
        HistoryKeeper keeper(context, folder, recorder());
        for (int n = 0; n < 30; ++n) {
            asked.insert(asked.begin(), "keyword " + std::to_string(n));
            keeper.remember(asked.front());
        }
    }
    EXPECT_EQ(on_disk(), asked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(offers.empty()) << "no offer once closed";
}

// A lock that another process keeps for good holds the close up only as
// long as its bound: the call waiting for it gives up, the rest are not made,
// and that is named. What was on disk stays whole.
TEST_F(HistoryKeeperTest, ClosingGivesUpWithinItsBoundOnALockHeldForGood) {
    {
        HistoryKeeper before(context, folder, recorder());
        before.remember("kept");
    }
    const std::string settings = root + "/config/chenglan.conf";
    const pid_t holder = ::fork();
    if (holder == 0) {
        hold_lock();
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(holder, 0);
    // The child holds the lock once a lock of this process's own is refused.
    ASSERT_TRUE(process_events_until([&] {
        const int fd = ::open((folder + "/history.lock").c_str(), O_RDWR | O_CLOEXEC);
        const bool refused = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) ::close(fd);
        return refused;
    }));
    testing::internal::CaptureStderr();
    const auto began = std::chrono::steady_clock::now();
    {
        HistoryKeeper keeper(context, folder, recorder());
        keeper.remember("a");
        keeper.change_settings(settings, {{"history", "on"}}, {});
        keeper.remember("c");
    }
    const auto took = std::chrono::steady_clock::now() - began;
    const std::string said = testing::internal::GetCapturedStderr();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_LT(took, std::chrono::seconds{5}) << "the close waited for the lock";
    EXPECT_NE(said.find("the search history cannot be kept in " + folder), std::string::npos)
        << said;
    EXPECT_NE(said.find("chenglan: 2 change(s) of the search history or the settings file not "
                        "made: closing could not wait for them"),
              std::string::npos)
        << said;
    EXPECT_EQ(on_disk(), Keywords{"kept"});
    EXPECT_FALSE(fs::exists(settings));
}

// Without a thread to be had, each call is made at once, as it was asked.
TEST_F(HistoryKeeperTest, WithoutAThreadTheCallsAreMadeAtOnce) {
    HistoryKeeper keeper(context, folder, recorder(),
                         [](const std::function<void()>&) -> std::thread {
                             throw std::system_error(
                                 std::make_error_code(std::errc::resource_unavailable_try_again));
                         });
    keeper.remember("a");
    keeper.remember("b");
    EXPECT_EQ(offers, (std::vector<Keywords>{{"a"}, {"b", "a"}}));
    keeper.forget();
    EXPECT_EQ(offers.back(), Keywords{});
    EXPECT_FALSE(fs::exists(folder + "/history"));
}

}  // namespace
