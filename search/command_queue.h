// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <deque>
#include <functional>

// The commands that change the list or the page number, in the order the
// user made them. A command that waits for a page holds back the commands
// made after it until it says that it is done; the others run at once. The
// window itself stays usable meanwhile: only these commands wait.
//
// Window's thread only: the commands are submitted by the window's event
// handlers, and each one's `done` is called there too.
class CommandQueue {
  public:
    // Calls `done` once, when it no longer holds the later commands back; at
    // once when it never did.
    using Command = std::function<void(std::function<void()> done)>;

    CommandQueue() = default;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Runs `command` now, or after the commands before it are done.
    void submit(Command command);

  private:
    void run_waiting();
    void finished();

    std::deque<Command> waiting_;
    // A command runs and has not said it is done.
    bool running_ = false;
    // run_waiting is on the stack: a `done` made inside a command only ends
    // that command, and the loop already running takes the next one.
    bool starting_ = false;
};
