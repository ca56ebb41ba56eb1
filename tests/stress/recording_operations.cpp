// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_operations.h"

std::vector<RecordingOperations::Status> RecordingOperations::take_statuses() {
    const std::lock_guard lock(mutex_);
    return std::exchange(statuses_, {});
}

void RecordingOperations::show_status(const Text& text) {
    std::thread::id asker = std::this_thread::get_id();
    if (asker == window_thread_ && exclusive_caller_) asker = *exclusive_caller_;
    {
        const std::lock_guard lock(mutex_);
        statuses_.emplace_back(asker, text);
    }
    window_.show_status(text);
}

void RecordingOperations::run_exclusive(const std::function<void()>& steps) {
    const std::thread::id caller = std::this_thread::get_id();
    scheduler_.run_exclusive([&] {
        struct Restore {
            std::optional<std::thread::id>& caller;
            std::optional<std::thread::id> outer;
            ~Restore() { caller = outer; }
        } restore{exclusive_caller_, std::exchange(exclusive_caller_, caller)};
        steps();
    });
}
