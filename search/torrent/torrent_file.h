// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/torrent/digest.h"
#include "search/torrent/torrent_fault.h"

// No torrent's metadata comes near this; a body that does is something else,
// and reading it whole would only cost memory.
inline constexpr std::size_t max_torrent_size = std::size_t{10} * 1024 * 1024;

// v1 lists its pieces' SHA-1 hashes; v2 holds a tree of files with
// "meta version" 2; a hybrid does both and is known by both hashes.
enum class TorrentVersion { v1, v2, hybrid };

// Where a part lies in the file's bytes.
struct ByteSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct Torrent {
    // The info dictionary's bytes exactly as they stand: the info-hash is
    // taken over them.
    ByteSpan info;
    TorrentVersion version = TorrentVersion::v1;
    // Set for v1 and hybrid torrents.
    std::optional<Sha1Digest> sha1;
    // Set for v2 and hybrid torrents.
    std::optional<Sha256Digest> sha256;
    // "name.utf-8" when it is present and UTF-8, otherwise "name": as stored
    // when it is UTF-8 or in a code page unknown, converted when "encoding"
    // names GBK (or GB2312, GB18030, CP936); empty when absent.
    std::string name;
    bool name_is_utf8 = false;
    // "announce", then the tiers of "announce-list", each as the file has it.
    std::string announce;
    std::vector<std::vector<std::string>> tiers;
};

struct TorrentReading {
    TorrentFault fault = TorrentFault::none;
    // Where in the bytes the fault lies, for the log.
    std::size_t at = 0;
    // Filled when there is no fault.
    Torrent torrent;
};

// Reads a fetched .torrent file. `content_type` is the server's Content-Type
// header value, empty when there was none. A body that starts like markup is
// a web page whatever the header says; a body under an HTML header is a web
// page unless it reads as a sound torrent, since some servers label every
// download as HTML and the file is then still good.
[[nodiscard]] TorrentReading read_torrent(std::string_view bytes,
                                          std::string_view content_type = {});

// The info-hash in hexadecimal that names the torrent where its name cannot:
// SHA-1 when it has one, SHA-256 for a v2-only torrent.
[[nodiscard]] std::string hash_name(const Torrent& torrent);
