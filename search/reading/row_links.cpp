// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/row_links.h"

#include <algorithm>

#include "text/percent.h"
#include "web/url_resolve.h"

namespace reading {
namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_base32_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '2' && c <= '7');
}

std::string_view without_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// RFC 3986's unreserved characters stand as they are in a query component;
// every other byte is escaped.
bool escaped_in_component(unsigned char byte) {
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    return !unreserved;
}

}  // namespace

bool is_magnet(std::string_view link) {
    static constexpr std::string_view scheme = "magnet:";
    if (link.size() < scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), link.begin(), [](char want, char got) {
        return want == (got >= 'A' && got <= 'Z' ? static_cast<char>(got - 'A' + 'a') : got);
    });
}

std::string link_on_page(std::string_view page_address, std::string_view href) {
    if (href.empty()) return {};
    const std::string ascii_href =
        percent_escaped(href, [](unsigned char byte) { return byte >= 0x80; });
    return whole_address(Text(page_address), Text(ascii_href)).str();
}

std::optional<std::string> magnet_from_infohash(std::string_view hash, std::string_view title) {
    hash = without_blanks(hash);
    const bool hex = hash.size() == 40 && std::all_of(hash.begin(), hash.end(), is_hex_digit);
    const bool base32 =
        hash.size() == 32 && std::all_of(hash.begin(), hash.end(), is_base32_letter);
    if (!hex && !base32) return std::nullopt;
    return "magnet:?xt=urn:btih:" + std::string(hash) +
           "&dn=" + percent_escaped(title, escaped_in_component);
}

}  // namespace reading
