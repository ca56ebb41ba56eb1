// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/percent.h"

#include <cstring>
#include <string>

#include "text/codepage.h"
#include "text/gbk_tables.h"
#include "text/percent_escape.h"

namespace {

constexpr bool is_safe(unsigned char byte) {
    return byte == '-' || byte == '.' || (byte >= '0' && byte <= '9') ||
           (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

std::string percent_decoded(std::string_view source) {
    const auto* in = reinterpret_cast<const unsigned char*>(source.data());
    const auto* end = in + source.size();
    std::string out;
    out.reserve(source.size());
    while (in < end) {
        const void* percent = std::memchr(in, '%', static_cast<std::size_t>(end - in));
        const auto* next = percent ? static_cast<const unsigned char*>(percent) : end;
        out.append(reinterpret_cast<const char*>(in), static_cast<std::size_t>(next - in));
        in = next;
        if (in == end) break;

        // Only "%" with two hexadecimal digits is an escape: a stray "%" in a
        // page stays as it is instead of eating the two bytes after it.
        const int byte = percent_escape::escaped_byte(in, end);
        if (byte < 0) {
            out += '%';
            in += 1;
            continue;
        }
        if (byte != 0) out += static_cast<char>(byte);
        in += percent_escape::escape_length;
    }
    return out;
}

}  // namespace

Text url_encode(const Text& text, bool keep_safe, bool utf8) {
    if (text.empty()) return {};
    const Text source = utf8 ? gbk_to_utf8(text) : text;
    return Text(percent_escaped(
        source.view(), [keep_safe](unsigned char byte) { return !keep_safe || !is_safe(byte); }));
}

Text url_decode(const Text& text, bool to_gbk) {
    if (!to_gbk) return Text(percent_decoded(text.view()));
    // Pages are read in one pass; only a page with malformed UTF-8 or a
    // character that the tables lack takes the two steps through ICU.
    std::string gbk;
    if (gbk_tables::percent_utf8_to_gbk(text.view(), gbk)) return Text(std::move(gbk));
    return utf8_to_gbk(Text(percent_decoded(text.view())));
}
