// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>

#include "text/text.h"

// The two values that live for the whole run of the program.
struct ProgramState {
    // The page the list shows. In the program every write runs on the
    // window's thread: a paging command raises it there (and a failed load
    // takes the raise back), and a search sets it to 1 inside run_exclusive,
    // whose steps the window's thread runs. Atomic all the same: the recorders
    // that stand in for the window in tests run those steps on the thread
    // that calls them, a search worker among them.
    std::atomic<std::int32_t> current_page{0};
    // The detail-page address of the row last double-clicked. Written only on
    // the window's thread; workers get a copy and never read it.
    Text selected_link;
};
