// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/entry_points.h"

#include <exception>
#include <utility>

#include "search/magnet.h"
#include "search/result_search.h"
#include "search/texts.h"
#include "search/update_check.h"
#include "search/window_operations.h"

Workflows make_workflows(WindowOperations& window, ResultSearch& result_search,
                         const Text& notice_address, std::shared_ptr<NoticeReading> notice_ahead) {
    return Workflows{
        .check_update =
            [&window, notice_address,
             ahead = std::move(notice_ahead)](std::function<void()> done) mutable {
                check_update(window, notice_address, std::move(done),
                             std::exchange(ahead, nullptr));
            },
        .begin_search =
            [&result_search](Text keyword) {
                return [&result_search, ticket = result_search.take_ticket(),
                        keyword = std::move(keyword)] { result_search.search(ticket, keyword); };
            },
        .load_page =
            [&result_search](int page, int append, const Text& keyword,
                             std::function<void()> rows_in) {
                result_search.load_page(page, append, keyword, std::move(rows_in));
            },
        .resolve_magnet =
            [&window](const Text& link) {
                try {
                    resolve_magnet(window, link);
                } catch (const std::exception&) {
                    // Out of memory for a huge page, say: the run ends with
                    // the failure a person can act on.
                    window.show_status(workflow_texts().magnet_not_found);
                }
            },
    };
}
