// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/entry_points.h"

#include <utility>

#include "search/magnet.h"
#include "search/result_search.h"
#include "search/update_check.h"

Workflows make_workflows(WindowOperations& window, ResultSearch& result_search,
                         const Text& notice_address, std::shared_ptr<NoticeReading> notice_ahead) {
    return Workflows{
        .check_update =
            [&window, notice_address, ahead = std::move(notice_ahead)]() mutable {
                check_update(window, notice_address, std::exchange(ahead, nullptr));
            },
        .begin_search =
            [&result_search] {
                return [&result_search, ticket = result_search.take_ticket()] {
                    result_search.search(ticket);
                };
            },
        .load_page = [&result_search](int page,
                                      int append) { result_search.load_page(page, append); },
        .resolve_magnet = [&window](const Text& link) { resolve_magnet(window, link); },
    };
}
