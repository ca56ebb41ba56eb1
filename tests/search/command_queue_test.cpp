// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/command_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Commands that note when they run and keep their handles, for the test to
// end them when it chooses.
class Commands {
  public:
    CommandQueue::Command at_once(std::string name) {
        return [this, name](CommandHandle handle) {
            ran.push_back(name);
            handle.end();
        };
    }
    CommandQueue::Command waiting(std::string name) {
        return [this, name](CommandHandle handle) {
            ran.push_back(name);
            handles.emplace(name, std::move(handle));
        };
    }
    void end(const std::string& name) { handles.at(name).end(); }
    [[nodiscard]] bool wanted(const std::string& name) const { return handles.at(name).wanted(); }

    std::vector<std::string> ran;
    std::map<std::string, CommandHandle> handles;
};

using Names = std::vector<std::string>;

TEST(CommandQueue, EachCommandRunsOnceTheOneBeforeItHasEnded) {
    CommandQueue queue;
    Commands commands;
    queue.submit(commands.waiting("page 2"));
    queue.submit(commands.waiting("page 3"));
    queue.submit(commands.at_once("add page"));
    EXPECT_EQ(commands.ran, Names{"page 2"});

    commands.end("page 2");
    EXPECT_EQ(commands.ran, (Names{"page 2", "page 3"}));
    commands.end("page 3");
    EXPECT_EQ(commands.ran, (Names{"page 2", "page 3", "add page"}));

    // With nothing under way, a command runs at once.
    queue.submit(commands.at_once("page 5"));
    EXPECT_EQ(commands.ran.back(), "page 5");
}

// The search's decision: it calls off what came before it, running or
// waiting, and runs at once; the commands after it wait for it in turn.
TEST(CommandQueue, ACommandThatCallsOffRunsAtOnceAndNothingBeforeItRunsAfter) {
    CommandQueue queue;
    Commands commands;
    queue.submit(commands.waiting("page"));
    queue.submit(commands.waiting("waiting page"));
    queue.submit_calling_off(commands.waiting("search"));
    queue.submit(commands.waiting("page after"));
    EXPECT_EQ(commands.ran, (Names{"page", "search"}));
    EXPECT_FALSE(commands.wanted("page"));
    EXPECT_TRUE(commands.wanted("search"));

    // The called-off command's late end releases nothing.
    commands.end("page");
    EXPECT_EQ(commands.ran, (Names{"page", "search"}));
    commands.end("search");
    EXPECT_EQ(commands.ran, (Names{"page", "search", "page after"}));
}

// A command ends once: a second end, from a continuation that came twice or
// late, must not release the command that runs after it.
TEST(CommandQueue, ASecondEndOfACommandEndsNothingElse) {
    CommandQueue queue;
    Commands commands;
    queue.submit(commands.waiting("first"));
    queue.submit(commands.waiting("second"));
    queue.submit(commands.waiting("third"));
    commands.end("first");
    commands.end("first");
    EXPECT_EQ(commands.ran, (Names{"first", "second"}));
}

// What is left of an ended command (a label shown a second after the rows)
// is wanted until a later command starts; closing calls it off too.
TEST(CommandQueue, AnEndedCommandsWorkIsWantedUntilTheNextCommandStarts) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "a later command");
        CommandQueue queue;
        Commands commands;
        queue.submit(commands.waiting("page"));
        commands.end("page");
        EXPECT_TRUE(commands.wanted("page"));
        if (closing) {
            queue.call_off();
        } else {
            queue.submit(commands.waiting("next"));
        }
        EXPECT_FALSE(commands.wanted("page"));
    }
}

TEST(CommandQueue, AnEndMadeInsideTheCommandLetsTheNextOneRunAfterIt) {
    CommandQueue queue;
    Names events;
    queue.submit([&](CommandHandle handle) {
        events.emplace_back("first begins");
        queue.submit([&](CommandHandle second) {
            events.emplace_back("second");
            second.end();
        });
        handle.end();
        events.emplace_back("first ends");
    });
    EXPECT_EQ(events, (Names{"first begins", "first ends", "second"}));
}

// No path leaves the queue stalled: a command that throws, before or after
// it took its handle, has ended, and its late end changes nothing.
TEST(CommandQueue, ACommandThatThrowsHasEnded) {
    CommandQueue queue;
    Commands commands;
    std::unique_ptr<CommandHandle> kept;
    queue.submit([&](CommandHandle handle) {
        kept = std::make_unique<CommandHandle>(handle);
        throw std::bad_alloc();
    });
    queue.submit(commands.waiting("after"));
    EXPECT_EQ(commands.ran, Names{"after"});
    kept->end();
    queue.submit(commands.waiting("later"));
    EXPECT_EQ(commands.ran, Names{"after"});
}

TEST(CommandQueue, TheWatcherHearsWhatRunsAndWhatWaits) {
    std::vector<CommandQueue::Load> told;
    CommandQueue queue([&](CommandQueue::Load load) { told.push_back(load); });
    Commands commands;
    queue.submit(commands.waiting("page"));
    queue.submit(commands.waiting("page 2"));
    commands.end("page");
    queue.submit_calling_off(commands.at_once("search"));
    using Load = CommandQueue::Load;
    EXPECT_EQ(told, (std::vector<Load>{{.running = true, .waiting = 0},
                                       {.running = true, .waiting = 1},
                                       {.running = true, .waiting = 0},
                                       {.running = false, .waiting = 0},
                                       {.running = true, .waiting = 0},
                                       {.running = false, .waiting = 0}}));
}

// A handle may outlive its queue, in a continuation that comes after the
// queue has gone.
TEST(CommandQueue, AHandleOutlivesItsQueue) {
    Commands commands;
    {
        CommandQueue queue;
        queue.submit(commands.waiting("page"));
    }
    EXPECT_FALSE(commands.wanted("page"));
    commands.end("page");
}

}  // namespace
