// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>

// How url_decode reads "%": with two hexadecimal digits (either case) after
// it, the three bytes stand for the byte they give; any other "%" stands for
// itself. Shared by the plain decoding and the one that converts to GBK on
// the way, which must read every page alike.
namespace percent_escape {

// The value of a hexadecimal digit, -1 for any other byte: a table, since
// pages are full of escapes and a branch per digit mispredicts.
inline constexpr auto hex_values = [] {
    std::array<signed char, 256> values{};
    for (int byte = 0; byte < 256; ++byte) {
        values[byte] = static_cast<signed char>(byte >= '0' && byte <= '9'   ? byte - '0'
                                                : byte >= 'A' && byte <= 'F' ? byte - 'A' + 10
                                                : byte >= 'a' && byte <= 'f' ? byte - 'a' + 10
                                                                             : -1);
    }
    return values;
}();

constexpr int hex_value(unsigned char byte) { return hex_values[byte]; }

// The byte that the escape at `at` (a "%") gives, or -1 when no two
// hexadecimal digits follow it before `end`.
constexpr int escaped_byte(const unsigned char* at, const unsigned char* end) {
    if (end - at < 3) return -1;
    const int high = hex_value(at[1]);
    const int low = hex_value(at[2]);
    return (high | low) < 0 ? -1 : high * 16 + low;
}

constexpr std::size_t escape_length = 3;

}  // namespace percent_escape
