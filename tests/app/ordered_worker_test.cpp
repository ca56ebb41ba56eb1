// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// One thread that makes jobs in the order posted, and a close that waits for
// them within a bound.

#include "app/ordered_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Every job posted is made, in the order posted, all on one thread other than
// the poster's; closing waits for those still queued.
TEST(OrderedWorkerThreadsTest, MakesTheJobsInOrderOnOneThreadAndClosingWaitsForThem) {
    OrderedWorker worker;
    std::vector<int> made;
    std::vector<std::thread::id> threads;
    for (int n = 0; n < 50; ++n) {
        worker.post([&made, &threads, n] {
            if (n == 0) std::this_thread::sleep_for(20ms);
            made.push_back(n);
            threads.push_back(std::this_thread::get_id());
        });
    }
    EXPECT_TRUE(worker.close(10s));
    ASSERT_EQ(made.size(), 50U);
    for (int n = 0; n < 50; ++n) EXPECT_EQ(made[n], n);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 50);
    worker.post([&made] { made.push_back(-1); });
    EXPECT_EQ(made.size(), 50U) << "nothing is made once closed";
}

// Past its bound, closing tells the job under way to give up and drops the
// ones not begun.
TEST(OrderedWorkerThreadsTest, ClosingPastItsBoundGivesUpTheJobUnderWayAndDropsTheRest) {
    OrderedWorker worker;
    std::atomic<bool> began{false};
    std::atomic<bool> gave_up{false};
    std::atomic<bool> second_made{false};
    worker.post([&] {
        began = true;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!worker.giving_up() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        gave_up = worker.giving_up();
    });
    worker.post([&] { second_made = true; });
    while (!began) std::this_thread::sleep_for(1ms);
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.close(50ms));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 5s);
    EXPECT_TRUE(gave_up);
    EXPECT_FALSE(second_made);
}

}  // namespace
