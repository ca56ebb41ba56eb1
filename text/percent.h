// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

// Every byte (of the UTF-8 form when `utf8` is on) as "%" and two upper-case
// hexadecimal digits, except that `keep_safe` leaves "-", ".", digits and ASCII
// letters as they are.
[[nodiscard]] Text url_encode(const Text& text, bool keep_safe = false, bool utf8 = false);

// "%" and two hexadecimal digits (either case) become that byte; a decoded zero
// byte adds nothing; any other "%" stays as it is. With `to_gbk` the result is
// read as UTF-8 and converted to GBK.
[[nodiscard]] Text url_decode(const Text& text, bool to_gbk = false);

// `bytes` with each byte that `escaped(byte)` picks written as "%" and two
// upper-case hexadecimal digits, every other byte as it stands.
template <typename Pick>
[[nodiscard]] std::string percent_escaped(std::string_view bytes, Pick escaped) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped(byte)) {
            out += '%';
            out += hex_digits[byte >> 4];
            out += hex_digits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}
