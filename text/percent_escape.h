// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/utf8_reading.h"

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

// The bytes of a text as url_decode gives them, read in the shape of
// utf8_reading::RawBytes: an escape gives its byte, a decoded zero byte gives
// nothing, a "%" that starts no escape gives itself.
struct DecodedBytes {
    static constexpr unsigned char stop = '%';
    static int next(const unsigned char*& in, const unsigned char* end) {
        while (in < end) {
            if (*in != '%') return *in++;
            const int byte = escaped_byte(in, end);
            if (byte < 0) {
                ++in;
                return '%';
            }
            in += escape_length;
            if (byte != 0) return byte;
        }
        return -1;
    }
    // Raw, or as three escapes ("%E5%8A%9F"), as the addresses in pages are.
    static unsigned three_byte_character(const unsigned char*& in, const unsigned char* end) {
        if (const unsigned code_point = utf8_reading::raw_three_byte_character(in, end)) {
            return code_point;
        }
        constexpr std::ptrdiff_t length = 3 * escape_length;
        if (end - in < length || in[0] != '%' || in[3] != '%' || in[6] != '%') return 0;
        const int first = escaped_byte(in, end);
        const int second = escaped_byte(in + 3, end);
        const int third = escaped_byte(in + 6, end);
        if ((first | second | third) < 0) return 0;
        const unsigned code_point = utf8_reading::three_byte_code_point(
            static_cast<std::uint32_t>(first | second << 8 | third << 16));
        if (code_point != 0) in += length;
        return code_point;
    }
};

}  // namespace percent_escape
