// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "text/text.h"

// The entry points the main window's handlers call, all on the window's
// thread. None of them waits: the update check and the paging run read
// their pages off the window's thread and call `done` or `rows_in` back on
// it, and the search run and `resolve_magnet` go to workers through
// `start_worker`.
struct Workflows {
    std::function<void(std::function<void()> done)> check_update;
    // Called when the search click's turn comes, before any worker exists:
    // takes the search's place among the clicks and gives the run that a
    // worker then carries out. The keyword is the box's text at the click.
    std::function<std::function<void()>(Text keyword)> begin_search;
    std::function<void(int page, int append, Text keyword, std::function<void()> rows_in)>
        load_page;
    std::function<void(Text link)> resolve_magnet;
};
