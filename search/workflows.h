// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <vector>

#include "search/paging.h"
#include "search/search_site.h"
#include "text/text.h"

// The entry points the main window's handlers call, all on the window's
// thread. None of them waits: the update check and the commands read their
// pages off the window's thread and come back to it, and resolve_magnet goes
// to a worker through `start_worker`. The entries own what they work with.
// The two links of a result row: its detail page, shown in the list, and the
// link the row itself offers (its magnet link, or the page or file to fetch
// for one), kept beside it unseen; empty where the row offers none.
struct RowLinks {
    Text details;
    Text follow;
};

struct Workflows {
    std::function<void(std::function<void()> done)> check_update;
    // The search click, with the keyword the box held at the click: calls
    // off every command before it that has not ended, and runs at once.
    std::function<void(Text keyword)> search;
    // 下一页 and 加入下一页: runs once the commands before it have ended.
    std::function<void(Paging paging, Text keyword)> page;
    std::function<void(RowLinks links)> resolve_magnet;
    // resolve_magnet's fetch and cut, ending on the clipboard instead of the
    // desktop; on a worker of its own too. Entry points without it leave the
    // row menu's copy doing nothing.
    std::function<void(RowLinks links)> copy_magnet = {};
    // The window has closed: calls off everything under way, so that nothing
    // of it reaches the window, and ends the threads of the workflows' own.
    std::function<void()> close = {};
    // The search site set from the window: commands made from now on read
    // their pages there.
    std::function<void(SearchSite site)> set_search_site = {};
};
