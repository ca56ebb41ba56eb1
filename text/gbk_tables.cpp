// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/gbk_tables.h"

#include <cstdint>

#include "text/ascii_scan.h"
#include "text/gbk_table_reading.h"
#include "text/percent_escape.h"
#include "text/utf8_reading.h"

namespace gbk_tables {
namespace {

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The GBK bytes of a character above ASCII; false when the table lacks it.
// Two bytes are always written, so `out` needs room for two.
bool put_gbk(const Tables& tables, unsigned unit, char*& out) {
    const std::uint16_t bytes = tables.bytes_of_unit[unit];
    if (bytes == 0) return false;
    const bool pair = bytes > 0xFF;
    out[0] = static_cast<char>(pair ? bytes >> 8 : bytes);
    out[1] = static_cast<char>(bytes);
    out += pair ? 2 : 1;
    return true;
}

// UTF-8 read by `Source` (utf8_reading::RawBytes or one of its shape) to GBK:
// runs of plain ASCII as blocks, every other character through the tables.
// No character gives more GBK bytes than the source bytes it is read from, so
// `out` needs no more room than the source.
template <typename Source>
bool utf8_source_to_gbk(const Tables& table, std::string_view text, std::string& out) {
    out.resize(text.size());
    char* target = out.data();
    const unsigned char* in = bytes_of(text);
    const unsigned char* const end = in + text.size();
    for (;;) {
        ascii_scan::copy_plain(in, end, target, Source::stop);
        while (const unsigned code_point = Source::three_byte_character(in, end)) {
            if (!put_gbk(table, code_point, target)) return false;
        }
        const int byte = Source::next(in, end);
        if (byte < 0) break;
        if (byte < 0x80) {
            *target++ = static_cast<char>(byte);
            continue;
        }
        const unsigned code_point = utf8_reading::read_code_point(
            static_cast<unsigned>(byte), [&] { return Source::next(in, end); });
        if (code_point == 0 || !put_gbk(table, code_point, target)) return false;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return true;
}

}  // namespace

bool gbk_to_units(std::string_view gbk, std::u16string& out) {
    const Tables& table = tables();
    if (!table.usable) return false;
    out.resize(gbk.size());  // never more units than bytes
    char16_t* target = out.data();
    const unsigned char* in = bytes_of(gbk);
    const unsigned char* end = in + gbk.size();
    while (in < end) {
        ascii_scan::widen_plain(in, end, target);
        // Chinese text comes as runs of pairs.
        while (in < end && *in >= 0x80) {
            if (end - in < 2) return false;
            const char16_t unit = table.unit_of_pair[*in << 8 | in[1]];
            if (unit == 0) return false;
            *target++ = unit;
            in += 2;
        }
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return true;
}

bool units_to_gbk(std::u16string_view units, std::string& out) {
    const Tables& table = tables();
    if (!table.usable) return false;
    out.resize(units.size() * 2);
    char* target = out.data();
    const char16_t* in = units.data();
    const char16_t* const end = in + units.size();
    while (in < end) {
        ascii_scan::narrow_plain(in, end, target);
        while (in < end && *in >= 0x80) {
            if (!put_gbk(table, *in, target)) return false;
            ++in;
        }
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return true;
}

bool utf8_to_gbk(std::string_view utf8, std::string& out) {
    const Tables& table = tables();
    return table.usable && utf8_source_to_gbk<utf8_reading::RawBytes>(table, utf8, out);
}

bool percent_utf8_to_gbk(std::string_view encoded, std::string& out) {
    const Tables& table = tables();
    return table.usable && utf8_source_to_gbk<percent_escape::DecodedBytes>(table, encoded, out);
}

}  // namespace gbk_tables
