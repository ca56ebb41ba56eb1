// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/result_search.h"

#include "search/fetch_failure.h"
#include "search/program_state.h"
#include "search/texts.h"
#include "search/window_operations.h"
#include "text/percent.h"
#include "web/http_request.h"

namespace {

// The page number before a paging command raised it, wrapping as the
// counter itself does.
std::int32_t before(std::int32_t page) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(page) - 1U);
}

}  // namespace

ResultSearch::ResultSearch(WindowOperations& window, ProgramState& state, Text root)
    : window_(window), state_(state), root_(std::move(root)) {}

SearchTicket ResultSearch::take_ticket() { return ++latest_search_; }

void ResultSearch::search(SearchTicket ticket) {
    // Asked on this worker, also from inside the fetch; a later click raises
    // the latest ticket on the window's thread.
    const auto is_latest = [this, ticket] { return latest_search_.load() == ticket; };
    const WorkflowTexts& texts = workflow_texts();
    // An overtaken search fetches nothing more and shows nothing: the later
    // search owns the list and the status.
    if (!is_latest()) return;

    const Text address = result_page_address(root_, window_.get_text(Control::编辑框1), 1);
    const Page page = fetch_page(address, is_latest);
    if (page.outcome == FetchOutcome::called_off) return;
    // The fetch and the matching run here on the worker; only the list and
    // label changes go to the window's thread, as one step that no other run
    // can interleave with.
    if (page.outcome != FetchOutcome::answered) {
        window_.run_exclusive([&] {
            if (is_latest()) window_.show_status(fetch_failure_status(page.outcome));
        });
        return;
    }
    // An empty page that was answered is a page without results.
    const std::vector<ResultRow> rows = read_result_rows(url_decode(page.body, true));
    window_.run_exclusive([&] {
        if (!is_latest()) return;
        window_.show_status(texts.fetched);
        window_.list_clear();
        state_.current_page = 1;
        show_rows(rows);
        window_.show_status(texts.double_click_hint);
    });
}

void ResultSearch::load_page(int page, int append) {
    const WorkflowTexts& texts = workflow_texts();
    const Text address = result_page_address(root_, window_.get_text(Control::编辑框1), page);
    // The window takes no input until the page is in, but goes on painting.
    const Page fetched = window_.run_blocking_for_result([address] { return fetch_page(address); });
    if (fetched.outcome != FetchOutcome::answered) {
        // Nothing, or only part of the page, was read: a cut-off list would
        // pass for a whole page. Take back the command's increment unless
        // something else has moved the page meanwhile.
        std::int32_t expected = page;
        state_.current_page.compare_exchange_strong(expected, before(page));
        window_.show_status(fetch_failure_status(fetched.outcome));
        return;
    }
    const std::vector<ResultRow> rows = read_result_rows(url_decode(fetched.body, true));
    window_.run_exclusive([&] {
        if (append != 1) window_.list_clear();
        show_rows(rows);
        window_.show_status(texts.double_click_hint);
    });
    // Events go on during the wait, so a paging or search click can run
    // nested here; the label shows the page as it stands afterwards.
    window_.wait_with_events(1000);
    window_.show_status(page_label(state_.current_page));
}

void ResultSearch::show_rows(const std::vector<ResultRow>& rows) {
    for (const ResultRow& row : rows) {
        const int index = window_.list_add_row();
        window_.list_set_cell(index, 0, row.title);
        window_.list_set_cell(index, 1, row.detail_address);
    }
}
