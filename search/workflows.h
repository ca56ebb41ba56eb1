// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "text/text.h"

// The entry points the main window's handlers call. The window runs
// `check_update` and `load_page` on its own thread and hands the search run
// and `resolve_magnet` to workers with `start_worker`.
struct Workflows {
    std::function<void()> check_update;
    // Called on the window's thread at the search click, before any worker
    // exists: takes the search's place among the clicks and gives the run
    // that a worker then carries out.
    std::function<std::function<void()>()> begin_search;
    std::function<void(int page, int append)> load_page;
    std::function<void(Text link)> resolve_magnet;
    // resolve_magnet's fetch and cut, ending on the clipboard instead of the
    // desktop; on a worker of its own too. Entry points without it leave the
    // row menu's copy doing nothing.
    std::function<void(Text link)> copy_magnet = {};
};
