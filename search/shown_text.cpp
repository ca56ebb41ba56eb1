// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/shown_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace shown_text {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, and
// its code point; a length of 0 when the first byte starts none.
struct Sequence {
    std::size_t length = 0;
    char32_t code = 0;
};

Sequence sequence_at(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return {1, first};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t lowest = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, code = first & 0x1Fu, lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, code = first & 0x0Fu, lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, code = first & 0x07u, lowest = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {length, code};
}

// Characters that print nothing of their own but act on the terminal or on
// the text around them: controls, and the marks that reorder, join or hide
// text (a line could otherwise show other than what it holds).
bool is_printable(char32_t code) {
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
    if (code == 0x00AD || code == 0x061C || code == 0x180E) return false;
    if (code >= 0x200B && code <= 0x200F) return false;
    if (code >= 0x2028 && code <= 0x202E) return false;
    if (code >= 0x2060 && code <= 0x206F) return false;
    if (code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB)) return false;
    if ((code & 0xFFFE) == 0xFFFE || (code >= 0xFDD0 && code <= 0xFDEF)) return false;
    if (code >= 0xE0000 && code <= 0xE007F) return false;
    return true;
}

void escape(std::string& out, unsigned char byte) {
    std::array<char, 5> escaped{};
    std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
    out += escaped.data();
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t shown = 0;
    bool cut = false;
    while (!text.empty()) {
        const Sequence next = sequence_at(text);
        const std::size_t length = next.length == 0 ? 1 : next.length;
        const bool plain = next.length != 0 && is_printable(next.code);
        const bool quoting = plain && (text[0] == '\\' || text[0] == '"');
        const std::size_t characters = quoting ? 2 : plain ? 1 : 4 * length;
        if (shown + characters > most_characters) {
            cut = true;
            break;
        }
        if (quoting) {
            out += '\\';
            out += text[0];
        } else if (plain) {
            out.append(text.substr(0, length));
        } else {
            for (std::size_t i = 0; i < length; ++i)
                escape(out, static_cast<unsigned char>(text[i]));
        }
        shown += characters;
        text.remove_prefix(length);
    }
    out += '"';
    if (cut) out += "…";
    return out;
}

}  // namespace shown_text
