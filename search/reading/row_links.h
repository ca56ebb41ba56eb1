// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The links a result row offers, as the program follows them. UTF-8.
namespace reading {

// Whether `link` begins with "magnet:", in any letter case.
[[nodiscard]] bool is_magnet(std::string_view link);

// The whole address `href` names on the page at `page_address`, as a
// browser follows it; bytes beyond ASCII are percent-encoded as UTF-8, as a
// browser sends them. Empty for an empty href.
[[nodiscard]] std::string link_on_page(std::string_view page_address, std::string_view href);

// "magnet:?xt=urn:btih:HASH&dn=TITLE", the title percent-encoded as a query
// component; nothing unless `hash` is 40 hexadecimal digits or 32 base-32
// letters (blanks around it aside).
[[nodiscard]] std::optional<std::string> magnet_from_infohash(std::string_view hash,
                                                              std::string_view title);

}  // namespace reading
