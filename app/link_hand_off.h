// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>

#include "search/desktop.h"

class QString;

// Hands a magnet link to the desktop and answers whether a program there
// took it. Runs on the calling thread, a worker's, and may wait there for the
// answer; it never uses the window. `while_open` says when to stop waiting:
// the program is closing.
using LinkHandOff =
    std::function<Desktop::HandOff(const QString& link, std::function<bool()> while_open)>;

// The desktop's own hand-off: xdg-open with the link as its one argument, no
// command shell in between, so nothing in the link is interpreted. The link
// is taken when xdg-open exits with 0; it is not when xdg-open cannot be
// started or exits otherwise, as it does with 3 where no program is set up
// for magnet links. An xdg-open still running after `patience` counts as
// taken (it may be waiting on the program it started), and the answer's
// failed_later tells how it ended. xdg-open is the desktop's, not ours: it
// runs on when the program closes. What it writes is shown only when
// CHENGLAN_DEBUG is set.
[[nodiscard]] LinkHandOff desktop_link_hand_off(
    std::chrono::milliseconds patience = std::chrono::seconds(3));
