// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "recording_window.h"
#include "search/update_check.h"

// Runs an update check to its end as the window's loop would, and says
// whether it ended. A reading begun ahead comes in on a thread of its own:
// the check waits for it in real time, for ten seconds at most, while the
// window's clock stays short of the reading limit.
inline bool check_now(RecordingWindow& window, const Text& address,
                      const std::shared_ptr<NoticeReading>& ahead = nullptr) {
    bool done = false;
    check_update(
        window.parts(), address, [&done] { done = true; }, ahead);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ahead && !done && std::chrono::steady_clock::now() < give_up) {
        window.run_posted(0);
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    window.run_posted();
    return done;
}
