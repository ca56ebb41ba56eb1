// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/command_queue.h"

#include <utility>

void CommandQueue::submit(Command command) {
    waiting_.push_back(std::move(command));
    run_waiting();
}

void CommandQueue::run_waiting() {
    if (starting_) return;
    starting_ = true;
    while (!running_ && !waiting_.empty()) {
        Command next = std::move(waiting_.front());
        waiting_.pop_front();
        running_ = true;
        try {
            next([this] { finished(); });
        } catch (...) {
            // A command that throws has ended, done or not; the commands
            // after it run at the next submit rather than under a throw.
            running_ = false;
            starting_ = false;
            throw;
        }
    }
    starting_ = false;
}

void CommandQueue::finished() {
    running_ = false;
    run_waiting();
}
