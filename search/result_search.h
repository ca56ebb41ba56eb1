// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "search/command_queue.h"
#include "search/list_site.h"
#include "search/paging.h"
#include "search/search_site.h"
#include "text/text.h"

class WindowView;
class WorkScheduler;
struct ProgramState;

// The keyword search and the paging commands over the search site at `root`,
// in one queue of commands, all entered on the window's thread. Each command
// is given the keyword that the box held when it was made; its page is read
// off the window's thread, and the window's thread then shows its rows.
//
// A search calls off every command before it that has not ended (its
// transfer stops, and nothing of it reaches the window) and runs at once, so
// the last search click wins. A paging command runs once the commands before
// it have ended, so it pages through the list they leave. While a command
// reads its page the status says so and the window is busy.
class ResultSearch {
  public:
    // `site`: at least one root. `list_site`, when given, is told the site
    // of each list shown, for the workers that follow its rows' links.
    ResultSearch(WindowView& view, WorkScheduler& scheduler, ProgramState& state, SearchSite site,
                 std::shared_ptr<ListSite> list_site = std::make_shared<ListSite>());
    // Calls off what is under way: nothing of it reaches the window after.
    ~ResultSearch();
    ResultSearch(const ResultSearch&) = delete;
    ResultSearch& operator=(const ResultSearch&) = delete;

    // The search click: page 1 for `keyword` replaces the list and sets
    // current_page to 1. A page that could not be read whole changes
    // nothing but the status.
    void search(const Text& keyword);
    // A paging command: when its turn comes, loads the page after
    // current_page, replacing the list or appending to it, and, with its
    // rows, sets current_page to it; a second after its rows the status shows
    // the page label. A page that could not be read whole leaves the list and
    // current_page as they were.
    void page(Paging paging, const Text& keyword);
    // Calls off every command and what is left of those that have ended.
    void call_off();
    // Commands that begin from now on read their pages from `site` (at least
    // one root), as given to the constructor.
    void set_site(SearchSite site);

  private:
    struct CommandContext;
    using CommandRun = std::function<void(CommandContext&, CommandHandle)>;
    [[nodiscard]] static CommandQueue::Command command(const std::weak_ptr<CommandContext>& context,
                                                       CommandRun run);

    std::shared_ptr<CommandContext> context_;
    CommandQueue commands_;
};
