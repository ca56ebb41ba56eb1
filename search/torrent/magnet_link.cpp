// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/magnet_link.h"

#include <string_view>
#include <unordered_set>

#include "search/torrent/torrent_file.h"
#include "text/percent.h"

namespace {

bool is_unreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

std::string query_component(std::string_view value) {
    return percent_escaped(value, [](unsigned char byte) { return !is_unreserved(byte); });
}

}  // namespace

std::string magnet_link(const Torrent& torrent) {
    std::string link = "magnet:?";
    const auto add = [&link](std::string_view field, std::string_view value) {
        if (link.back() != '?') link += '&';
        link += field;
        link += '=';
        link += value;
    };
    if (torrent.sha1) add("xt", "urn:btih:" + hex_of(*torrent.sha1));
    if (torrent.sha256) add("xt", "urn:btmh:1220" + hex_of(*torrent.sha256));
    if (!torrent.name.empty()) add("dn", query_component(torrent.name));

    std::unordered_set<std::string_view> seen;
    const auto add_tracker = [&](std::string_view address) {
        if (!address.empty() && seen.insert(address).second) add("tr", query_component(address));
    };
    add_tracker(torrent.announce);
    for (const std::vector<std::string>& tier : torrent.tiers) {
        for (const std::string& address : tier) add_tracker(address);
    }
    return link;
}
