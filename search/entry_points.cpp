// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/entry_points.h"

#include <utility>

#include "search/list_site.h"
#include "search/magnet.h"
#include "search/result_search.h"
#include "search/site_magnet.h"
#include "search/texts.h"
#include "search/update_check.h"
#include "search/window_view.h"

namespace {

// A resolution on its worker. What escapes it (out of memory for a huge
// page, say) ends the run with the failure a person can act on; once the
// window has closed, nothing can be shown and the run just ends.
// The rows shown came from `list_site`'s site: their links are followed on
// its terms.
std::function<void(RowLinks)> resolving_magnet(const WindowParts& window,
                                               std::shared_ptr<const ListSite> list_site,
                                               const std::string& torrent_folder, MagnetUse use) {
    return [window, list_site = std::move(list_site), torrent_folder, use](const RowLinks& links) {
        try {
            if (const std::optional<DefinitionSite> site = list_site->get()) {
                resolve_site_row(window, *site, links, use, torrent_folder);
            } else {
                resolve_magnet(window, links.details, use);
            }
        } catch (...) {
            try {
                window.view.show_status(workflow_texts().magnet_not_found);
            } catch (...) {
            }
        }
    };
}

}  // namespace

Workflows make_workflows(const WindowParts& window, ProgramState& state, const Sites& sites,
                         std::shared_ptr<NoticeReading> notice_ahead) {
    auto list_site = std::make_shared<ListSite>();
    auto result_search = std::make_shared<ResultSearch>(
        window.view, window.scheduler, state,
        SearchSite{.roots = sites.search_roots, .definition = sites.definition}, list_site);
    return Workflows{
        .check_update =
            [window, notice_address = sites.notice_page,
             ahead = notice_ahead](std::function<void()> done) mutable {
                check_update(window, notice_address, std::move(done),
                             std::exchange(ahead, nullptr));
            },
        .search = [result_search](const Text& keyword) { result_search->search(keyword); },
        .page = [result_search](Paging paging,
                                const Text& keyword) { result_search->page(paging, keyword); },
        .resolve_magnet =
            resolving_magnet(window, list_site, sites.torrent_folder, MagnetUse::open),
        .copy_magnet = resolving_magnet(window, list_site, sites.torrent_folder, MagnetUse::copy),
        .close =
            [result_search, ahead = std::move(notice_ahead)] {
                result_search->call_off();
                if (ahead) call_off_notice_reading(*ahead);
            },
        .set_search_site =
            [result_search](SearchSite site) { result_search->set_site(std::move(site)); },
    };
}
