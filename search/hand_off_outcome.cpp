// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/hand_off_outcome.h"

#include <cstdint>

#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"

void follow_hand_off(const WindowParts& window, const Desktop::HandOff& hand_off,
                     const Text& magnet, const Text& opened, const Text& not_taken) {
    if (!hand_off.taken) {
        window.desktop.set_clipboard(magnet);
        window.view.show_status(not_taken);
        return;
    }
    std::uint64_t shown = 0;
    window.scheduler.run_exclusive([&] {
        window.view.show_status(opened);
        shown = window.view.statuses_shown();
    });
    if (!hand_off.failed_later || !hand_off.failed_later()) return;
    window.scheduler.run_exclusive([&] {
        if (window.view.statuses_shown() != shown) return;
        window.desktop.set_clipboard(magnet);
        window.view.show_status(not_taken);
    });
}
