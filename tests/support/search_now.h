// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "recording_scheduler.h"
#include "recording_view.h"
#include "search/result_search.h"

// A search for callers without a click, for the keyword in `view`'s box,
// run to its end: its page is read on the calling thread (the recording
// scheduler runs background work at once), and what follows it on the
// window's thread is made before this returns.
inline void search_now(ResultSearch& search, RecordingView& view, RecordingScheduler& scheduler) {
    search.search(view.get_text(Control::编辑框1));
    scheduler.run_posted(0);
}
