// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The demo site's second shape, under "/table/": pages as index sites write
// them, read through the site definition demo-table.yml beside this file.
// Results stand in a table that the page writes without <tbody> (a browser
// inserts it), behind a heading row; links are relative to the page; each
// result row is followed by a row of its own with the result's notes. For a
// keyword that starts with "详情" the magnet links stand only on the detail
// pages; for any other keyword they stand in the rows themselves.
namespace table_pages {

inline constexpr int result_pages = 2;
inline constexpr int results_per_page = 15;

// Gives the page for `target` (beginning "/table/"), or an empty string for
// an address the site lacks.
[[nodiscard]] std::string page_for(std::string_view target);

// The search target for `keyword` and `page`, as the definition asks for it.
[[nodiscard]] std::string search_target(std::string_view keyword, int page);

}  // namespace table_pages
