// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_magnet.h"

#include <optional>
#include <string>

#include "search/fetch_failure.h"
#include "search/reading/download_reading.h"
#include "search/reading/site_request.h"
#include "search/site_pages.h"
#include "search/texts.h"
#include "search/torrent_hand_off.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"

namespace {

// The page at `address` asked for as the site's pages are: its own header
// lines, and `referer` as a browser that followed a link from there sends
// it.
PageAsk page_ask(const DefinitionSite& site, const TemplateValues& values, const Text& address,
                 const Text& referer) {
    PageAsk ask{.url = address, .post = false, .form = {}, .header_lines = {}, .whole_body = false};
    if (!referer.empty() && referer != address) ask.header_lines.push_back("Referer: " + referer);
    for (const std::string& line : reading::site_header_lines(*site.compiled, values)) {
        ask.header_lines.emplace_back(line);
    }
    return ask;
}

// The row's link is a file, a .torrent, which holds no magnet link to cut:
// the file itself goes to the torrent client.
void follow_file(const WindowParts& window, const DefinitionSite& site,
                 const TemplateValues& values, const Text& file_address, const Text& details,
                 MagnetUse use, const std::string& torrent_folder) {
    if (const auto fault = address_status(file_address)) {
        window.view.show_status(*fault);
        return;
    }
    window.view.show_status(workflow_texts().resolving_two_dots);
    PageAsk ask = page_ask(site, values, file_address, details);
    // A torrent's piece hashes hold zero bytes.
    ask.whole_body = true;
    const std::optional<SiteAnswer> answer =
        ask_site(*site.compiled, ask, window.scheduler.while_open());
    if (!answer) return;
    // Any other failure is the file's, which the hand-off tells of.
    if (is_browser_checked(*answer)) {
        window.view.show_status(workflow_texts().browser_check);
        return;
    }
    hand_over_torrent(window, answer->page, use, torrent_folder);
}

}  // namespace

void resolve_site_row(const WindowParts& window, const DefinitionSite& site, const RowLinks& links,
                      MagnetUse use, const std::string& torrent_folder) {
    if (is_magnet_link(links.follow)) {
        hand_over_magnet(window, links.follow, use);
        return;
    }
    const WorkflowTexts& texts = workflow_texts();
    const reading::CompiledSite& compiled = *site.compiled;
    // A double-click asks no keyword: the templates read the site's settings.
    const TemplateValues values = site_values(site, Text(), 1);
    // Without a word on where a page holds the link, the row's own link is
    // the file itself.
    if (!reading::reads_download_pages(compiled)) {
        if (links.follow.empty()) {
            window.view.show_status(texts.magnet_not_found);
        } else {
            follow_file(window, site, values, links.follow, links.details, use, torrent_folder);
        }
        return;
    }
    const Text& address = links.follow.empty() ? links.details : links.follow;
    if (address.empty()) {
        window.view.show_status(texts.magnet_not_found);
        return;
    }
    if (const auto fault = address_status(address)) {
        window.view.show_status(*fault);
        return;
    }
    window.view.show_status(texts.resolving_two_dots);
    const std::optional<SiteAnswer> answer = ask_site(
        compiled, page_ask(site, values, address, links.details), window.scheduler.while_open());
    // Only a close calls it off, and a closed window shows nothing.
    if (!answer) return;
    if (const auto failure = site_failure(*answer)) {
        window.view.show_status(*failure);
        return;
    }
    window.view.show_status(texts.resolving_three_dots);
    const Text link(reading::read_download_link(compiled, site_page_text(compiled, answer->page),
                                                answer->page.address.view(), values));
    window.view.show_status(texts.resolving_one_dot);
    if (is_magnet_link(link)) {
        hand_over_magnet(window, link, use);
    } else if (!link.empty()) {
        follow_file(window, site, values, link, links.details, use, torrent_folder);
    } else {
        window.view.show_status(texts.magnet_not_found);
    }
}
