// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/download_reading.h"

#include "search/reading/row_links.h"
#include "search/reading/selection_reading.h"

namespace reading {

std::string read_download_link(const CompiledSite& site, std::string_view page,
                               std::string_view page_address, const TemplateValues& values) {
    HtmlTree tree = HtmlTree::parse(page);
    HtmlNode* const scope[] = {&tree.document()};
    for (const CompiledSelection& selection : site.download_selectors) {
        const std::optional<std::string> found = read_selection(selection, scope, values);
        if (!found || found->empty()) continue;
        return is_magnet(*found) ? *found : link_on_page(page_address, *found);
    }
    if (site.download_infohash) {
        const std::optional<std::string> hash =
            read_selection(site.download_infohash->hash, scope, values);
        const std::optional<std::string> title =
            read_selection(site.download_infohash->title, scope, values);
        if (hash) {
            if (auto magnet = magnet_from_infohash(*hash, shown_form(title.value_or("")))) {
                return std::move(*magnet);
            }
        }
    }
    return {};
}

bool reads_download_pages(const CompiledSite& site) {
    return !site.download_selectors.empty() || site.download_infohash.has_value();
}

}  // namespace reading
