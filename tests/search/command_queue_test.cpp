// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/command_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Commands that note when they run; a waiting one keeps its `done` for the
// test to call.
class Commands {
  public:
    CommandQueue::Command at_once(std::string name) {
        return [this, name](const std::function<void()>& done) {
            ran.push_back(name);
            done();
        };
    }
    CommandQueue::Command waiting(std::string name) {
        return [this, name](std::function<void()> done) {
            ran.push_back(name);
            pending.push_back(std::move(done));
        };
    }
    // Ends the oldest waiting command.
    void finish() {
        const std::function<void()> done = pending.front();
        pending.erase(pending.begin());
        done();
    }

    std::vector<std::string> ran;
    std::vector<std::function<void()>> pending;
};

TEST(CommandQueue, CommandsMadeWhileOneWaitsRunInOrderOnceItIsDone) {
    CommandQueue queue;
    Commands commands;
    queue.submit(commands.at_once("search"));
    queue.submit(commands.waiting("next page"));
    queue.submit(commands.at_once("search 2"));
    queue.submit(commands.waiting("add page"));
    queue.submit(commands.at_once("search 3"));
    EXPECT_EQ(commands.ran, (std::vector<std::string>{"search", "next page"}));

    // The first page's rows are in: the search after it starts, and the
    // next paging command waits in its turn.
    commands.finish();
    EXPECT_EQ(commands.ran,
              (std::vector<std::string>{"search", "next page", "search 2", "add page"}));
    commands.finish();
    EXPECT_EQ(commands.ran.back(), "search 3");

    // With nothing waiting, a command runs at once.
    queue.submit(commands.at_once("search 4"));
    EXPECT_EQ(commands.ran.back(), "search 4");
    EXPECT_TRUE(commands.pending.empty());
}

// A command that says it is done from inside itself, as a paging run whose
// page cannot even be asked for does, lets the next one run after it, not
// inside it.
TEST(CommandQueue, ADoneSaidAtOnceLetsTheNextCommandRunAfterIt) {
    CommandQueue queue;
    std::vector<std::string> events;
    queue.submit([&](std::function<void()> done) {
        events.emplace_back("first begins");
        queue.submit([&](const std::function<void()>& second_done) {
            events.emplace_back("second");
            second_done();
        });
        done();
        events.emplace_back("first ends");
    });
    EXPECT_EQ(events, (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST(CommandQueue, ACommandThatThrowsHoldsNothingBack) {
    CommandQueue queue;
    Commands commands;
    EXPECT_THROW(queue.submit([](const std::function<void()>&) { throw std::bad_alloc(); }),
                 std::bad_alloc);
    queue.submit(commands.at_once("after"));
    EXPECT_EQ(commands.ran, std::vector<std::string>{"after"});
}

}  // namespace
