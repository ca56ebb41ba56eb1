// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The pages of the bundled demo site, as UTF-8 HTML but for one keyword's: a
// search site with three result pages of twenty results for any keyword,
// detail pages that carry a magnet link, and the maker's notice page. Pages
// are written as sites in the wild write them: the keyword in bold in every
// title, "&" and quotes as character references, and "&amp;" in the magnet
// links' hrefs.
namespace demo_pages {

inline constexpr int result_pages = 3;
inline constexpr int results_per_page = 20;
// The keyword whose result pages are written in GBK, as many Chinese sites
// still write theirs; named in the Content-Type header and in a <meta>.
inline constexpr std::string_view gbk_keyword = "少林";

// `site` is "http://127.0.0.1:PORT"; `target` the request target.
// Gives the page to send, or an empty string for an address the site lacks.
[[nodiscard]] std::string page_for(std::string_view site, std::string_view target,
                                   std::string_view notice_version);
// The Content-Type value to send with the page for `target`.
[[nodiscard]] std::string content_type_for(std::string_view target);

// In UTF-8; `charset` is the one its <meta> names. Its detail hrefs are
// written whole, root-, path- and protocol-relative in turn, as index sites
// write them; each names `site` + "/d/ID.html".
[[nodiscard]] std::string result_page(std::string_view site, std::string_view keyword, int page,
                                      std::string_view charset = "utf-8");
[[nodiscard]] std::string detail_page(std::string_view id);
[[nodiscard]] std::string notice_page(std::string_view site, std::string_view version);

}  // namespace demo_pages
