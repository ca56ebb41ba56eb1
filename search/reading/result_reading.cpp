// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/result_reading.h"

#include <algorithm>
#include <utility>

#include "search/reading/row_links.h"
#include "search/reading/selection_reading.h"

namespace reading {
namespace {

std::string value_of(const TemplateValues& values, std::string_view name) {
    const auto found = values.result.find(name);
    return found == values.result.end() ? std::string() : found->second;
}

// The row's fields, in the order written; nothing when one that must be
// there is missing.
std::optional<TemplateValues> read_fields(const CompiledSite& site, Scope scope,
                                          const TemplateValues& values) {
    TemplateValues row_values = values;
    row_values.result.clear();
    for (const CompiledField& field : site.fields) {
        std::optional<std::string> value = read_selection(field.selection, scope, row_values);
        if (!value) return std::nullopt;
        // A later field of the same name stands in for an earlier one only
        // with a value of its own.
        std::string& kept = row_values.result[field.name];
        if (kept.empty() || !value->empty()) kept = std::move(*value);
    }
    return row_values;
}

// The row as the program lists it; nothing when it has no title or nothing
// to follow.
std::optional<SiteRow> row_of(const TemplateValues& fields, std::string_view page_address) {
    SiteRow row;
    row.title = shown_form(value_of(fields, "title"));
    if (row.title.empty()) return std::nullopt;
    row.details = link_on_page(page_address, value_of(fields, "details"));
    const std::string magnet = value_of(fields, "magnet");
    const std::string download = value_of(fields, "download");
    if (is_magnet(magnet)) {
        row.magnet = magnet;
    } else if (is_magnet(download)) {
        row.magnet = download;
    } else if (const auto made = magnet_from_infohash(value_of(fields, "infohash"), row.title)) {
        row.magnet = *made;
    }
    if (!is_magnet(download)) row.download = link_on_page(page_address, download);
    if (row.details.empty() && row.download.empty() && row.magnet.empty()) return std::nullopt;
    return row;
}

// The site's own message, when one of its error selectors matches.
std::optional<std::string> site_said(const CompiledSite& site, HtmlNode& document,
                                     const TemplateValues& values) {
    for (const CompiledErrorCheck& check : site.errors) {
        HtmlNode* found = check.selector.select_first(document);
        if (found == nullptr) continue;
        // The message's selector reads the page, as the check's own does.
        HtmlNode* const scope[] = {&document};
        std::optional<std::string> message;
        if (check.message) message = read_selection(*check.message, scope, values);
        if (!message || message->empty()) message = text_as_shown(*found);
        return shown_form(*message);
    }
    return std::nullopt;
}

}  // namespace

ResultsRead read_results(const CompiledSite& site, std::string_view page,
                         std::string_view page_address, const TemplateValues& values) {
    HtmlTree tree = HtmlTree::parse(page);
    ResultsRead read;
    read.given_up = !tree.complete();
    if (read.given_up) return read;
    read.site_said = site_said(site, tree.document(), values);
    if (read.site_said) return read;

    const std::vector<HtmlNode*> matches = site.rows.select(tree.document());
    const std::size_t step = 1 + static_cast<std::size_t>(std::max(site.rows_after, 0));
    for (std::size_t first = 0; first < matches.size(); first += step) {
        // The rows `after` names belong to the row before them.
        const Scope scope(matches.data() + first, std::min(step, matches.size() - first));
        ++read.rows_found;
        if (site.rows_remove) {
            for (HtmlNode* part : scope) {
                for (HtmlNode* removed : site.rows_remove->select(*part)) remove_node(*removed);
            }
        }
        const std::optional<TemplateValues> fields = read_fields(site, scope, values);
        std::optional<SiteRow> row = fields ? row_of(*fields, page_address) : std::nullopt;
        if (!row) {
            ++read.rows_unreadable;
            continue;
        }
        if (!site.row_filter.keeps(row->title, values.keywords)) continue;
        read.rows.push_back(std::move(*row));
    }
    return read;
}

}  // namespace reading
