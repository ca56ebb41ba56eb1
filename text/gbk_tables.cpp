// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/gbk_tables.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "text/ascii_scan.h"
#include "text/icu_converter.h"
#include "text/percent_escape.h"

namespace gbk_tables {
namespace {

// A zero entry means "not in the table": no GBK pair gives U+0000 and no
// character above ASCII gives the byte 0x00.
struct Tables {
    std::array<char16_t, 0x10000> unit_of_pair{};        // lead << 8 | trail
    std::array<std::uint16_t, 0x10000> bytes_of_unit{};  // one byte, or lead << 8 | trail
    bool usable = false;
};

// Read apart from the tables, at the first composition: most runs compose
// nothing, and the normalizer's data is then never loaded.
struct Composites {
    // The precomposed characters of GBK by their base << 16 | mark, sorted,
    // and the marks that any of them takes.
    std::vector<std::pair<std::uint32_t, char16_t>> by_parts;
    std::bitset<0x10000> composing_mark;
};

std::uint32_t composite_key(char16_t base, char16_t mark) {
    return static_cast<std::uint32_t>(base) << 16 | mark;
}

// Every GBK character that the normalizer composes from one character and
// one combining mark. A compatibility ideograph decomposes to a single
// character, not a pair, and so is never made out of its unified twin; pairs
// that composition leaves alone (the exclusions) stay out as well.
Composites read_composites(const Tables& tables) {
    Composites composites;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return composites;
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        // "?" is what the table gives for the characters that GBK lacks.
        if (tables.bytes_of_unit[unit] == 0 || tables.bytes_of_unit[unit] == '?') continue;
        UChar pair[4];
        status = U_ZERO_ERROR;
        const int32_t length =
            unorm2_getRawDecomposition(nfc, static_cast<UChar32>(unit), pair, 4, &status);
        if (U_FAILURE(status) || length != 2 || U16_IS_SURROGATE(pair[0]) ||
            U16_IS_SURROGATE(pair[1]) || u_getCombiningClass(pair[1]) == 0 ||
            unorm2_composePair(nfc, pair[0], pair[1]) != static_cast<UChar32>(unit)) {
            continue;
        }
        composites.by_parts.emplace_back(composite_key(pair[0], pair[1]),
                                         static_cast<char16_t>(unit));
        composites.composing_mark.set(pair[1]);
    }
    std::sort(composites.by_parts.begin(), composites.by_parts.end());
    return composites;
}

struct SetCloser {
    void operator()(USet* set) const { uset_close(set); }
};
using SetHandle = std::unique_ptr<USet, SetCloser>;

// Every character that the converter maps, by a round trip or a fallback: any
// other is written as the substitute "?", but for the default-ignorable ones,
// which ICU drops instead and which are still converted to find out. Asking
// for the set costs far less than converting the forty thousand characters
// that GBK lacks one by one. Null when ICU cannot tell; every character is
// then converted.
SetHandle characters_with_a_mapping(const UConverter* converter) {
    UErrorCode status = U_ZERO_ERROR;
    SetHandle set(uset_openEmpty());
    ucnv_getUnicodeSet(converter, set.get(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    return U_SUCCESS(status) ? std::move(set) : nullptr;
}

// Each pair and each character converted on its own: GBK keeps no state
// between characters, so these are the results ICU gives inside any text.
// A pair is kept only when ICU reads it as one character; a broken pair,
// whose second byte ICU reads again on its own, is left out.
Tables read_off_icu() {
    Tables tables;
    const ConverterHandle handle = open_gbk_converter();
    if (!handle) return tables;
    UConverter* const converter = handle.get();

    UErrorCode status = U_ZERO_ERROR;
    bool ascii_is_itself = true;
    for (int c = 0; c < 0x80 && ascii_is_itself; ++c) {
        const char byte = static_cast<char>(c);
        UChar units[4];
        char back[4];
        status = U_ZERO_ERROR;
        const int32_t count = ucnv_toUChars(converter, units, 4, &byte, 1, &status);
        const int32_t back_count = ucnv_fromUChars(converter, back, 4, units, 1, &status);
        ascii_is_itself =
            U_SUCCESS(status) && count == 1 && units[0] == c && back_count == 1 && back[0] == byte;
    }

    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar units[4];
            status = U_ZERO_ERROR;
            const int32_t count = ucnv_toUChars(converter, units, 4, pair, 2, &status);
            if (U_SUCCESS(status) && count == 1 && units[0] != 0) {
                tables.unit_of_pair[lead << 8 | trail] = units[0];
            }
        }
    }

    const SetHandle mapped = characters_with_a_mapping(converter);
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        if (mapped && !uset_contains(mapped.get(), static_cast<UChar32>(unit)) &&
            !u_hasBinaryProperty(static_cast<UChar32>(unit), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
            tables.bytes_of_unit[unit] = '?';
            continue;
        }
        const UChar source = static_cast<UChar>(unit);
        char bytes[8];
        status = U_ZERO_ERROR;
        const int32_t count = ucnv_fromUChars(converter, bytes, sizeof bytes, &source, 1, &status);
        if (U_FAILURE(status)) continue;
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (count == 1 && first != 0) tables.bytes_of_unit[unit] = first;
        if (count == 2 && first != 0)
            tables.bytes_of_unit[unit] = static_cast<std::uint16_t>(first << 8 | second);
    }

    tables.usable = ascii_is_itself;
    return tables;
}

const Tables& tables() {
    static const Tables instance = read_off_icu();
    return instance;
}

const Composites& composites() {
    static const Composites instance = read_composites(tables());
    return instance;
}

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

bool continuation(int byte) { return byte >= 0 && (byte & 0xC0) == 0x80; }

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
unsigned three_byte_code_point(std::uint32_t bytes) {
    if ((bytes & 0xC0C0F0u) != 0x8080E0u) return 0;
    const unsigned code_point =
        (bytes & 0x0Fu) << 12 | (bytes >> 2 & 0xFC0u) | (bytes >> 16 & 0x3Fu);
    return code_point >= 0x800 ? code_point : 0;
}

// Four bytes from `at` on as one number, the first byte lowest.
std::uint32_t four_bytes(const unsigned char* at) {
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
unsigned raw_three_byte_character(const unsigned char*& in, const unsigned char* end) {
    if (end - in < 4) return 0;
    const unsigned code_point = three_byte_code_point(four_bytes(in));
    if (code_point != 0) in += 3;
    return code_point;
}

// How the bytes of UTF-8 are read from a text. `next` gives the byte at `in`
// and moves past it, or gives -1 at the end; `stop` is the one byte below
// 0x80 that a plain run must not take; `three_byte_character` reads the
// common Chinese character in one go, as raw_three_byte_character does.
struct RawBytes {
    static constexpr unsigned char stop = ascii_scan::no_stop;
    static int next(const unsigned char*& in, const unsigned char* end) {
        return in < end ? *in++ : -1;
    }
    static unsigned three_byte_character(const unsigned char*& in, const unsigned char* end) {
        return raw_three_byte_character(in, end);
    }
};

// As url_decode gives them: an escape gives its byte, a decoded zero byte
// gives nothing, a "%" that starts no escape gives itself.
struct PercentEncodedBytes {
    static constexpr unsigned char stop = '%';
    static int next(const unsigned char*& in, const unsigned char* end) {
        while (in < end) {
            if (*in != '%') return *in++;
            const int byte = percent_escape::escaped_byte(in, end);
            if (byte < 0) {
                ++in;
                return '%';
            }
            in += percent_escape::escape_length;
            if (byte != 0) return byte;
        }
        return -1;
    }
    // Raw, or as three escapes ("%E5%8A%9F"), as the addresses in pages are.
    static unsigned three_byte_character(const unsigned char*& in, const unsigned char* end) {
        if (const unsigned code_point = raw_three_byte_character(in, end)) return code_point;
        constexpr std::ptrdiff_t length = 3 * percent_escape::escape_length;
        if (end - in < length || in[0] != '%' || in[3] != '%' || in[6] != '%') return 0;
        const int first = percent_escape::escaped_byte(in, end);
        const int second = percent_escape::escaped_byte(in + 3, end);
        const int third = percent_escape::escaped_byte(in + 6, end);
        if ((first | second | third) < 0) return 0;
        const unsigned code_point =
            three_byte_code_point(static_cast<std::uint32_t>(first | second << 8 | third << 16));
        if (code_point != 0) in += length;
        return code_point;
    }
};

// UTF-8 from `source` to GBK: runs of plain ASCII as blocks, every other
// character through the tables. No character gives more GBK bytes than the
// source bytes it is read from, so `out` needs no more room than the source.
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
        const unsigned code_point =
            read_code_point(static_cast<unsigned>(byte), [&] { return Source::next(in, end); });
        if (code_point == 0 || !put_gbk(table, code_point, target)) return false;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return true;
}

// The precomposed GBK character for `base` followed by `mark`; 0 for none.
char16_t composite_of(const Composites& composites, char16_t base, char16_t mark) {
    if (!composites.composing_mark[mark]) return 0;
    const std::uint32_t key = composite_key(base, mark);
    const auto found = std::lower_bound(composites.by_parts.begin(), composites.by_parts.end(),
                                        std::pair<std::uint32_t, char16_t>(key, 0));
    return found != composites.by_parts.end() && found->first == key ? found->second : 0;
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
    return table.usable && utf8_source_to_gbk<RawBytes>(table, utf8, out);
}

bool percent_utf8_to_gbk(std::string_view encoded, std::string& out) {
    const Tables& table = tables();
    return table.usable && utf8_source_to_gbk<PercentEncodedBytes>(table, encoded, out);
}

bool compose(std::u16string_view units, std::u16string& out) {
    const Composites& table = composites();
    const auto first_mark = std::find_if(units.begin(), units.end(),
                                         [&](char16_t unit) { return table.composing_mark[unit]; });
    if (first_mark == units.end()) return false;
    out.assign(units.begin(), first_mark);
    bool composed = false;
    for (auto unit = first_mark; unit != units.end(); ++unit) {
        // The last unit out may be a composite already, which the next mark
        // builds on.
        const char16_t composite = out.empty() ? 0 : composite_of(table, out.back(), *unit);
        if (composite != 0) {
            out.back() = composite;
            composed = true;
        } else {
            out.push_back(*unit);
        }
    }
    return composed;
}

void read_tables() { (void)tables(); }

}  // namespace gbk_tables
