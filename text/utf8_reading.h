// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/ascii_scan.h"

// Reading UTF-8 of the Basic Multilingual Plane one character at a time, for
// the table-driven conversions: anything malformed or beyond that plane reads
// as 0, and the caller then leaves the whole text to ICU.
namespace utf8_reading {

constexpr bool continuation(int byte) { return byte >= 0 && (byte & 0xC0) == 0x80; }

// The code point of the character that `lead` starts, its other bytes read
// with `next`; 0 when it is malformed or beyond the Basic Multilingual Plane
// (U+0000 is ASCII and never gets here).
template <typename Next>
unsigned read_code_point(unsigned lead, Next next) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        const int second = next();
        return continuation(second) ? (lead & 0x1Fu) << 6 | (second & 0x3Fu) : 0;
    }
    if (lead < 0xE0 || lead > 0xEF) return 0;
    const int second = next();
    if (!continuation(second) || (lead == 0xE0 && second < 0xA0) ||
        (lead == 0xED && second > 0x9F)) {
        return 0;
    }
    const int third = next();
    if (!continuation(third)) return 0;
    return (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
}

// Three bytes of UTF-8 as one number, the first byte lowest, read in one
// look: the code point of the character they make, 0 for anything else and
// for the overlong forms. A surrogate is let through: the tables hold none,
// so it fails there.
constexpr unsigned three_byte_code_point(std::uint32_t bytes) {
    if ((bytes & 0xC0C0F0u) != 0x8080E0u) return 0;
    const unsigned code_point =
        (bytes & 0x0Fu) << 12 | (bytes >> 2 & 0xFC0u) | (bytes >> 16 & 0x3Fu);
    return code_point >= 0x800 ? code_point : 0;
}

// Four bytes from `at` on as one number, the first byte lowest.
inline std::uint32_t four_bytes(const unsigned char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = word >> 24 | (word >> 8 & 0xFF00u) | (word << 8 & 0xFF0000u) | word << 24;
    }
    return word;
}

// A character of three UTF-8 bytes as they stand at `in`, which is how
// Chinese comes, moving past it; 0, not moving, for anything else. One that
// ends the text is left to the byte-by-byte reading.
inline unsigned raw_three_byte_character(const unsigned char*& in, const unsigned char* end) {
    if (end - in < 4) return 0;
    const unsigned code_point = three_byte_code_point(four_bytes(in));
    if (code_point != 0) in += 3;
    return code_point;
}

// How the bytes of UTF-8 are read from a text, the shape every reader has.
// `next` gives the byte at `in` and moves past it, or gives -1 at the end;
// `stop` is the one byte below 0x80 that a plain run must not take;
// `three_byte_character` reads the common Chinese character in one go, as
// raw_three_byte_character does. This one reads the bytes as they stand.
struct RawBytes {
    static constexpr unsigned char stop = ascii_scan::no_stop;
    static int next(const unsigned char*& in, const unsigned char* end) {
        return in < end ? *in++ : -1;
    }
    static unsigned three_byte_character(const unsigned char*& in, const unsigned char* end) {
        return raw_three_byte_character(in, end);
    }
};

}  // namespace utf8_reading
