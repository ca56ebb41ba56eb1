// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "recording_window.h"
#include "search/result_search.h"

// A search for callers without a click, for the keyword in `window`'s box,
// run to its end: its page is read on the calling thread (the recording
// window runs background work at once), and what follows it on the window's
// thread is made before this returns.
inline void search_now(ResultSearch& search, RecordingWindow& window) {
    search.search(window.get_text(Control::编辑框1));
    window.run_posted(0);
}
