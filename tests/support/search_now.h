// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "search/result_search.h"
#include "search/window_operations.h"

// A search for callers without a click: it takes its ticket as it starts and
// runs on the calling thread, for the keyword in `window`'s box.
inline void search_now(ResultSearch& search, WindowOperations& window) {
    search.search(search.take_ticket(), window.get_text(Control::编辑框1));
}
