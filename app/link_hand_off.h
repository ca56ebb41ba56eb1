// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>

class QString;

// Hands a magnet link to the desktop and answers whether a program there
// took it. Runs on the calling thread, a worker's, and may wait there for the
// answer; it never uses the window.
using LinkHandOff = std::function<bool(const QString& link)>;

// The desktop's own hand-off: xdg-open with the link as its one argument, no
// command shell in between, so nothing in the link is interpreted. The link
// is taken when xdg-open exits with 0, or is still running after `patience`
// (it may be waiting on the program it started); it is not taken when
// xdg-open cannot be started or exits otherwise, as it does with 3 where no
// program is set up for magnet links.
[[nodiscard]] LinkHandOff desktop_link_hand_off(
    std::chrono::milliseconds patience = std::chrono::seconds(3));
