// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

struct Torrent;

struct KeptTorrent {
    // The file's full path, empty when nothing was kept.
    std::string path;
    // An errno value, 0 for none. EEXIST when both names were taken by
    // other files.
    int error = 0;
};

// Files kept in the cache folder start so while they are being written,
// before they take their names, and are ours to remove when a crash left one.
inline constexpr std::string_view partial_file_prefix = ".chenglan-";
inline constexpr std::string_view partial_file_suffix = ".part";

// Puts `bytes`, the file `torrent` was read from, into `folder`, written whole
// or not at all: a partial file there, flushed to disk, then given its name
// without replacing any file. The name comes from the torrent's name
// (torrent_file_name); when a different file has it, the info-hash names the
// file. A file there with the same bytes is the one kept, and no second copy
// is made: fetching the same torrent twice gives one file.
[[nodiscard]] KeptTorrent keep_torrent(const std::string& folder, std::string_view bytes,
                                       const Torrent& torrent);
