// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "search/desktop.h"

class QString;

// Hands a magnet link to the desktop and answers whether a program there
// took it. Runs on the calling thread, a worker's, and may wait there for the
// answer; it never uses the window. `while_open` says when to stop waiting:
// the program is closing.
using LinkHandOff =
    std::function<Desktop::HandOff(const QString& link, std::function<bool()> while_open)>;

// How long a hand-off is waited for, and what of it is shown.
struct HandOffLimits {
    // An xdg-open still running after this long counts as taken: it may be
    // waiting on the program it started.
    std::chrono::milliseconds patience{3'000};
    // Until this long after the start, failed_later still looks at how such
    // an xdg-open ends: long enough for a person to choose a program in a
    // chooser. After that it is no longer watched, and its end changes
    // nothing that the person sees.
    std::chrono::milliseconds late_watch{30'000};
    // What xdg-open writes reaches our standard error (CHENGLAN_DEBUG);
    // otherwise it goes nowhere.
    bool show_output = false;
};

// The desktop's own hand-off: xdg-open with the link as its one argument, no
// command shell in between, so nothing in the link is interpreted. The link
// is taken when xdg-open exits with 0; it is not when xdg-open cannot be
// started or exits otherwise, as it does with 3 where no program is set up
// for magnet links. An xdg-open still running after the patience counts as
// taken, and the answer's failed_later tells how it ended, if it ended
// within the late watch. xdg-open gets our standard streams and nothing
// else of ours, with every signal at its default. It is the desktop's, not
// ours: it runs on when the program closes.
[[nodiscard]] LinkHandOff desktop_link_hand_off(const HandOffLimits& limits = {});

// Hands a file to the desktop and answers whether a program there took it,
// as a LinkHandOff does a link. `path` is absolute, in the file system's
// bytes.
using FileHandOff =
    std::function<Desktop::HandOff(const std::string& path, std::function<bool()> while_open)>;

// The desktop's hand-off of a file, in every way that of a link: xdg-open
// with the path as its one argument, as it stands, so that the program
// registered for the file's type opens it. A path that is not absolute is
// not handed over (xdg-open would read a leading "-" as an option).
[[nodiscard]] FileHandOff desktop_file_hand_off(const HandOffLimits& limits = {});

// Main, before any thread starts: a SIGCHLD that the program was started
// with set to be ignored goes back to its default. Ignored, the system reaps
// every child itself, and no hand-off could be told apart from a refusal.
void restore_default_child_signal();
