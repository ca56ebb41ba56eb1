// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Bencoding written out by hand for the tests: each takes and gives the
// encoded text, and keys go in the order given, so that a test can write them
// out of order as easily as in it.
namespace bencode_text {

inline std::string str(std::string_view bytes) {
    return std::to_string(bytes.size()) + ":" + std::string(bytes);
}

inline std::string num(std::int64_t value) { return "i" + std::to_string(value) + "e"; }

inline std::string list(std::initializer_list<std::string> items) {
    std::string out = "l";
    for (const std::string& item : items) out += item;
    return out + "e";
}

inline std::string dict(std::initializer_list<std::pair<std::string_view, std::string>> entries) {
    std::string out = "d";
    for (const auto& [key, value] : entries) out += str(key) + value;
    return out + "e";
}

// Twenty bytes: the hash list of a one-piece v1 torrent.
inline std::string one_piece() { return str(std::string(20, '\x11')); }

inline std::string v1_info(std::string_view name) {
    return dict({{"length", num(5)},
                 {"name", str(name)},
                 {"piece length", num(16384)},
                 {"pieces", one_piece()}});
}

inline std::string v2_file_tree() {
    return dict({{"a.txt", dict({{"", dict({{"length", num(5)},
                                            {"pieces root", str(std::string(32, '\x22'))}})}})}});
}

inline std::string v2_info(std::string_view name) {
    return dict({{"file tree", v2_file_tree()},
                 {"meta version", num(2)},
                 {"name", str(name)},
                 {"piece length", num(16384)}});
}

inline std::string hybrid_info(std::string_view name) {
    return dict({{"file tree", v2_file_tree()},
                 {"length", num(5)},
                 {"meta version", num(2)},
                 {"name", str(name)},
                 {"piece length", num(16384)},
                 {"pieces", one_piece()}});
}

inline std::string torrent_with(const std::string& info) { return dict({{"info", info}}); }

}  // namespace bencode_text
