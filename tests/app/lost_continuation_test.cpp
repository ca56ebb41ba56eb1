// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// What follows background work ends a command on the window's thread, so it
// must come there once, even when memory runs short as the work's thread
// hands it over; lost, it would hold back every command after it for good.

#include <QApplication>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/window_thread.h"
#include "refused_allocations.h"
#include "search/command_queue.h"
#include "window_fixture.h"

namespace {

struct Outcome {
    int then_made = 0;
    bool next_ran = false;
};

// A command whose work runs in the background and calls `as_work_ends` last,
// on the work's thread, and whose `then` ends it; behind it, a command that
// only ends. What became of both once every thread has ended.
Outcome run_two_commands(MainWindow& window, const std::function<void()>& as_work_ends) {
    QtWindowParts operations{window, {}};
    CommandQueue queue;
    Outcome outcome;
    queue.submit([&](CommandHandle handle) {
        operations.scheduler().in_background(
            [&as_work_ends] {
                as_work_ends();
                return 0;
            },
            [&outcome, handle](std::optional<int>) mutable {
                ++outcome.then_made;
                handle.end();
            });
    });
    queue.submit([&](CommandHandle handle) {
        outcome.next_ran = true;
        handle.end();
    });
    EXPECT_TRUE(process_events_until([&] { return outcome.next_ran; }));
    // The work's thread has ended after this: nothing of it is left to come.
    operations.close();
    QApplication::processEvents();
    return outcome;
}

class LostContinuationTest : public WindowFixture {};

// Each allocation that the hand-over makes, refused in turn: `then` comes
// once all the same, and the next command runs.
TEST_F(LostContinuationTest, ARefusedAllocationOnTheWayBackStillEndsTheCommandOnce) {
    const int counted_before = allocations_counted();
    const Outcome counted = run_two_commands(window, count_allocations);
    ASSERT_EQ(counted.then_made, 1);
    const int hand_over_allocations = allocations_counted() - counted_before;
    ASSERT_GT(hand_over_allocations, 0);

    for (int nth = 1; nth <= hand_over_allocations; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth) + " of " +
                     std::to_string(hand_over_allocations) + " refused");
        const int refused_before = allocations_refused();
        const Outcome outcome = run_two_commands(window, [nth] { refuse_allocation(nth); });
        EXPECT_EQ(allocations_refused(), refused_before + 1);
        EXPECT_EQ(outcome.then_made, 1);
        EXPECT_TRUE(outcome.next_ran);
    }
}

// A post that memory refuses has posted nothing: the call never runs, not
// even with a later post, so a caller may post it again without its running
// twice.
TEST_F(LostContinuationTest, APostThatMemoryRefusesPostsNothing) {
    WindowThread window_thread(window);
    const auto post_from_a_thread = [&](const std::function<void()>& before_post,
                                        std::function<void()> call) {
        bool thrown = false;
        std::thread([&] {
            before_post();
            try {
                window_thread.post(std::move(call));
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        }).join();
        return thrown;
    };
    const int counted_before = allocations_counted();
    ASSERT_FALSE(post_from_a_thread(count_allocations, [] {}));
    const int post_allocations = allocations_counted() - counted_before;
    ASSERT_GT(post_allocations, 0);

    for (int nth = 1; nth <= post_allocations; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth) + " of " +
                     std::to_string(post_allocations) + " refused");
        int refused_runs = 0;
        bool later_ran = false;
        EXPECT_TRUE(post_from_a_thread([nth] { refuse_allocation(nth); }, [&] { ++refused_runs; }));
        ASSERT_FALSE(post_from_a_thread([] {}, [&] { later_ran = true; }));
        EXPECT_TRUE(process_events_until([&] { return later_ran; }));
        EXPECT_EQ(refused_runs, 0);
    }
}

}  // namespace
