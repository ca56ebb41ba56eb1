// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The history's calls on a thread of their own: made in the order asked,
// never on the window's thread, and waited for at close within a bound.

#include "app/history_keeper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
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

// With the file held by another, every call returns at once; once it is let
// go, they are made in the order asked, and only the last call's keywords
// are offered, on the window's thread.
TEST_F(HistoryKeeperTest, CallsAreMadeInTheOrderAskedWhileTheWindowsThreadGoesOn) {
    HistoryKeeper keeper(context, folder, recorder());
    hold_lock();
    keeper.load();
    keeper.remember("a");
    keeper.forget();
    keeper.remember("b");
    keeper.remember("c");
    keeper.remember("b");
    QCoreApplication::processEvents();
    EXPECT_TRUE(offers.empty());
    EXPECT_FALSE(fs::exists(folder + "/history"));

    let_go();
    ASSERT_TRUE(process_events_until([&] { return !offers.empty(); }));
    EXPECT_EQ(offers, (std::vector<Keywords>{{"b", "c"}}));
    EXPECT_EQ(on_window_thread, std::vector<bool>{true});
    EXPECT_EQ(on_disk(), (Keywords{"b", "c"})) << "the forget came before b, after a";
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

// A lock that another keeps for good holds the close up only as long as its
// bound: the call waiting for it gives up, the rest are not made, and that is
// named.
TEST_F(HistoryKeeperTest, ClosingGivesUpWithinItsBoundOnALockHeldForGood) {
    hold_lock();
    testing::internal::CaptureStderr();
    {
        HistoryKeeper keeper(context, folder, recorder());
        keeper.remember("a");
        keeper.remember("b");
        keeper.remember("c");
        keeper.close(std::chrono::milliseconds{500});
        keeper.remember("after");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the search history cannot be kept in " + folder), std::string::npos)
        << said;
    EXPECT_NE(said.find("closed with 2 change(s) not made"), std::string::npos) << said;
    let_go();
    EXPECT_EQ(on_disk(), Keywords{});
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
