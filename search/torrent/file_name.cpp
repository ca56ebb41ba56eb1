// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/file_name.h"

#include "search/torrent/utf8_character.h"

namespace {

// C1 controls are U+0080 to U+009F, in UTF-8 "\xC2\x80" to "\xC2\x9F".
bool is_control(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
    return character.size() == 2 && lead == 0xC2 &&
           static_cast<unsigned char>(character[1]) <= 0x9F;
}

}  // namespace

std::string torrent_file_name(std::string_view name, std::string_view hash) {
    std::string safe;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = utf8_character::length_at(name, at);
        const std::string_view character = name.substr(at, length == 0 ? 1 : length);
        at += character.size();
        if (safe.empty() && character == ".") continue;
        const bool replaced = length == 0 || character == "/" || is_control(character);
        const std::size_t size = replaced ? 1 : character.size();
        if (safe.size() + size > max_name_bytes) break;
        if (replaced) {
            safe += '_';
        } else {
            safe += character;
        }
    }
    return (safe.empty() ? std::string(hash) : safe) + ".torrent";
}
