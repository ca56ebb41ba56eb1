// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "text/text.h"

// The two values that live for the whole run of the program.
struct ProgramState {
    // The page the list shows. Read and written on the window's thread only:
    // a search sets it to 1 and a paging command to its page, each with the
    // rows it shows; a page that fails leaves it as it was.
    std::int32_t current_page = 0;
    // The detail-page address of the row last double-clicked. Written only on
    // the window's thread; workers get a copy and never read it.
    Text selected_link;
};
