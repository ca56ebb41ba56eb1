// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/reading/compiled_site.h"

// A result page read through a compiled site definition. Texts are UTF-8.
namespace reading {

// One result as the program lists and follows it.
struct SiteRow {
    // As a browser shows it: blanks made one, ends trimmed.
    std::string title;
    // The result's page, whole; empty when the row names none.
    std::string details;
    // What the row offers to fetch, whole: a .torrent file or a page holding
    // the link; empty when it offers none, or when it is the magnet below.
    std::string download;
    // The magnet link the row carries: its own, its download link when that
    // is one, or one made from its info-hash; empty when it carries none.
    std::string magnet;
};

struct ResultsRead {
    // The rows that could be read, in page order.
    std::vector<SiteRow> rows;
    // How many rows the page held, and how many of them lacked a field
    // they must have.
    std::size_t rows_found = 0;
    std::size_t rows_unreadable = 0;
    // The site's own message when one of the definition's error selectors
    // matched the page: it said no, and there are no rows.
    std::optional<std::string> site_said;
    // The page was built to cost more to read than any page of results
    // does, and it was given up: no rows, and no "no results" either.
    bool given_up = false;
};

// The page `page` (UTF-8 HTML) read from `page_address` (links on it are
// relative to that address), with `values` for the templates.
[[nodiscard]] ResultsRead read_results(const CompiledSite& site, std::string_view page,
                                       std::string_view page_address, const TemplateValues& values);

}  // namespace reading
