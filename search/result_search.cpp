// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/result_search.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "search/fetch_failure.h"
#include "search/program_state.h"
#include "search/result_pages.h"
#include "search/texts.h"
#include "search/window_operations.h"
#include "text/percent.h"
#include "web/http_request.h"

namespace {

// A result page as a run reads it: fetched, decoded and matched, all off the
// window's thread.
struct PageRows {
    FetchOutcome outcome = FetchOutcome::nothing_read;
    // The status to show in place of the rows when the page cannot be used.
    std::optional<Text> failure;
    std::vector<ResultRow> rows;
};

PageRows read_page_rows(const Text& address, const KeepGoing& keep_going = {}) {
    const Page page = fetch_page(address, keep_going);
    if (auto failure = failure_status(page)) {
        return {.outcome = page.outcome, .failure = std::move(failure), .rows = {}};
    }
    // An empty page that was answered is a page without results.
    return {.outcome = page.outcome,
            .failure = std::nullopt,
            .rows = read_result_rows(url_decode(page.body, true))};
}

void show_rows(WindowOperations& window, const std::vector<ResultRow>& rows) {
    for (const ResultRow& row : rows) {
        const int index = window.list_add_row();
        window.list_set_cell(index, 0, row.title);
        window.list_set_cell(index, 1, row.detail_address);
    }
}

// The page number before a paging command raised it, wrapping as the
// counter itself does.
std::int32_t before(std::int32_t page) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(page) - 1U);
}

// Window's thread, once load_page's page is read; `read` is empty when the
// reading threw or never ran.
void show_page(WindowOperations& window, ProgramState& state, int page, int append,
               const std::optional<PageRows>& read) {
    const WorkflowTexts& texts = workflow_texts();
    if (!read || read->failure) {
        // Nothing, only part of the page, or an error page in its place was
        // read: a cut-off list would pass for a whole page. Take back the command's increment
        // unless something else has moved the page meanwhile.
        std::int32_t expected = page;
        state.current_page.compare_exchange_strong(expected, before(page));
        window.show_status(read ? *read->failure : texts.fetch_failed);
        return;
    }
    window.run_exclusive([&] {
        if (append != 1) window.list_clear();
        show_rows(window, read->rows);
        window.show_status(texts.double_click_hint);
    });
    // Commands made during the second before the label run at once; the
    // label shows the page as it stands afterwards.
    window.call_later(1000,
                      [&window, &state] { window.show_status(page_label(state.current_page)); });
}

}  // namespace

ResultSearch::ResultSearch(WindowOperations& window, ProgramState& state, Text root)
    : window_(window), state_(state), root_(std::move(root)) {}

SearchTicket ResultSearch::take_ticket() { return ++latest_search_; }

void ResultSearch::search(SearchTicket ticket, const Text& keyword) {
    // Asked on this worker, also from inside the fetch; a later click raises
    // the latest ticket on the window's thread.
    const auto is_latest = [this, ticket] { return latest_search_.load() == ticket; };
    const WorkflowTexts& texts = workflow_texts();
    try {
        // An overtaken search fetches nothing more and shows nothing: the
        // later search owns the list and the status.
        if (!is_latest()) return;
        const Text address = result_page_address(root_, keyword, 1);
        const PageRows read = read_page_rows(address, is_latest);
        if (read.outcome == FetchOutcome::called_off) return;
        // Only the list and label changes go to the window's thread, as one
        // step that no other run can interleave with.
        window_.run_exclusive([&] {
            if (!is_latest()) return;
            if (read.failure) {
                window_.show_status(*read.failure);
                return;
            }
            window_.show_status(texts.fetched);
            window_.list_clear();
            state_.current_page = 1;
            show_rows(window_, read.rows);
            window_.show_status(texts.double_click_hint);
        });
    } catch (const std::exception&) {
        // Out of memory for a huge page, say: the search ends as a failed
        // one. Should the window's thread be unable to show even that, the
        // run ends without a word rather than taking the program with it.
        try {
            if (is_latest()) window_.show_status(texts.fetch_failed);
        } catch (const std::exception&) {
        }
    }
}

void ResultSearch::load_page(int page, int append, const Text& keyword,
                             std::function<void()> rows_in) {
    const Text address = result_page_address(root_, keyword, page);
    window_.in_background(
        [address] { return read_page_rows(address); },
        [this, page, append, rows_in = std::move(rows_in)](const std::optional<PageRows>& read) {
            try {
                show_page(window_, state_, page, append, read);
            } catch (const std::exception&) {
                window_.show_status(workflow_texts().fetch_failed);
            }
            rows_in();
        });
}
