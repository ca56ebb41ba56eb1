// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "text/text.h"

class WindowOperations;
struct ProgramState;

// A search's place among the search clicks: the later click has the greater
// ticket.
using SearchTicket = std::uint64_t;

// The keyword search and the paging commands over the search site at `root`.
// Each run is given the keyword that the box held when its command was made.
class ResultSearch {
  public:
    ResultSearch(WindowOperations& window, ProgramState& state, Text root);
    ResultSearch(const ResultSearch&) = delete;
    ResultSearch& operator=(const ResultSearch&) = delete;

    // Taken on the window's thread at the search click, before the worker
    // that runs the search starts: workers may get going in any order, the
    // clicks' order is the one that counts.
    [[nodiscard]] SearchTicket take_ticket();

    // Runs on a worker thread of its own, one per search click, with the
    // ticket its click took. A search that a later click has overtaken stops:
    // its fetch is called off (or never begins) and it writes nothing more,
    // so the list ends holding the rows of the search clicked last, never a
    // mix of two. A page that could not be read whole changes nothing but the
    // status.
    void search(SearchTicket ticket, const Text& keyword);

    // Window's thread, after a paging command has raised current_page to
    // `page`; returns at once. The page is fetched and matched on a thread of
    // its own; once it is in, the window's thread shows its rows (`append` of
    // exactly 1 keeps the rows there), calls `rows_in`, and a second later
    // shows the page label. A page that could not be read whole leaves the
    // list and current_page as they were, and `rows_in` follows its status.
    void load_page(int page, int append, const Text& keyword, std::function<void()> rows_in);

  private:
    WindowOperations& window_;
    ProgramState& state_;
    const Text root_;
    std::atomic<SearchTicket> latest_search_{0};
};
