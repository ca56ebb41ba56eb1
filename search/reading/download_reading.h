// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "search/reading/compiled_site.h"

// What a double-click finds on the page a result row points to (its
// download page, else its details page), through the definition's download
// block. UTF-8.
namespace reading {

// The link the page gives: the first of the download selectors that yields
// a value (a magnet link as it stands, any other link made whole against
// `page_address`), else a magnet link made from the page's info-hash and
// title; empty when none of them finds one.
[[nodiscard]] std::string read_download_link(const CompiledSite& site, std::string_view page,
                                             std::string_view page_address,
                                             const TemplateValues& values);

// Whether the definition says where on such a page the link stands; without,
// a row's download link is the file itself.
[[nodiscard]] bool reads_download_pages(const CompiledSite& site);

}  // namespace reading
