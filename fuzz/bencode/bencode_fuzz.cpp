// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "search/torrent/bencode.h"
#include "search/torrent/file_name.h"
#include "search/torrent/magnet_link.h"
#include "search/torrent/torrent_file.h"

namespace {

// Walks every value of checked bytes through the reading interface: each
// item lies inside its container, and the items fill it exactly.
void walk(const bencode::Value& value, std::size_t depth) {
    fuzz_require(depth <= bencode::max_depth, "no value is nested past the bound");
    if (value.kind() != bencode::Kind::list && value.kind() != bencode::Kind::dictionary) return;
    const std::string_view outer = value.encoded();
    std::size_t covered = 2;  // the opening byte and the closing "e"
    bencode::Value::Items items = value.items();
    while (const std::optional<bencode::Value> item = items.next()) {
        const std::string_view inner = item->encoded();
        fuzz_require(!inner.empty() && inner.data() > outer.data() &&
                         inner.data() + inner.size() < outer.data() + outer.size(),
                     "an item lies inside its container");
        covered += inner.size();
        walk(*item, depth + 1);
    }
    fuzz_require(covered == outer.size(), "the items fill their container");
}

void check_torrent(std::string_view bytes, const Torrent& torrent) {
    fuzz_require(torrent.info.offset < bytes.size() &&
                     torrent.info.size <= bytes.size() - torrent.info.offset,
                 "the info span lies within the file");
    const bencode::Checked info =
        bencode::check(bytes.substr(torrent.info.offset, torrent.info.size));
    fuzz_require(
        info.fault == TorrentFault::none && info.value->kind() == bencode::Kind::dictionary,
        "the info span is a dictionary on its own");
    fuzz_require(magnet_link(torrent).starts_with("magnet:?xt=urn:bt"),
                 "the magnet link starts with its hash");

    const std::string hash = hash_name(torrent);
    fuzz_require(hash.size() == 40 || hash.size() == 64, "the hash names the torrent");
    const std::string file = torrent_file_name(torrent.name, hash);
    fuzz_require(
        file.ends_with(".torrent") && !file.starts_with('.') && file.size() <= max_name_bytes + 8,
        "the file name is bounded, not hidden, and ends in .torrent");
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz_require(byte != '/' && byte >= 0x20 && byte != 0x7F, "no slash or control byte");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bencode::Checked checked = bencode::check(bytes);
    if (checked.fault == TorrentFault::none) {
        fuzz_require(checked.value->encoded() == bytes, "the value is the whole input");
        walk(*checked.value, 1);
    } else {
        fuzz_require(checked.at <= size, "a fault lies within the input");
    }

    const TorrentReading reading = read_torrent(bytes);
    if (reading.fault == TorrentFault::none) {
        fuzz_require(checked.fault == TorrentFault::none, "only checked bytes read as a torrent");
        check_torrent(bytes, reading.torrent);
    }
    return 0;
}
