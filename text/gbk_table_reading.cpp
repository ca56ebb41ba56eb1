// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/gbk_table_reading.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uset.h>

#include <memory>

#include "text/gbk_tables.h"
#include "text/icu_converter.h"

// Each pair and each character is converted on its own: GBK keeps no state
// between characters, so these are the results ICU gives inside any text.
namespace gbk_tables {
namespace {

// Whether every ASCII byte converts to itself and back.
bool ascii_is_itself(UConverter* converter) {
    for (int c = 0; c < 0x80; ++c) {
        const char byte = static_cast<char>(c);
        UChar units[4];
        char back[4];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t count = ucnv_toUChars(converter, units, 4, &byte, 1, &status);
        const int32_t back_count = ucnv_fromUChars(converter, back, 4, units, 1, &status);
        if (U_FAILURE(status) || count != 1 || units[0] != c || back_count != 1 ||
            back[0] != byte) {
            return false;
        }
    }
    return true;
}

// The character of every pair that ICU reads as one character; a broken
// pair, whose second byte ICU reads again on its own, is left out.
void read_unit_of_pair(UConverter* converter, Tables& tables) {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar units[4];
            UErrorCode status = U_ZERO_ERROR;
            const int32_t count = ucnv_toUChars(converter, units, 4, pair, 2, &status);
            if (U_SUCCESS(status) && count == 1 && units[0] != 0) {
                tables.unit_of_pair[lead << 8 | trail] = units[0];
            }
        }
    }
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

// Whether ICU writes the substitute for `unit` without being asked.
bool known_substitute(const USet* mapped, unsigned unit) {
    return mapped != nullptr && !uset_contains(mapped, static_cast<UChar32>(unit)) &&
           !u_hasBinaryProperty(static_cast<UChar32>(unit), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// The GBK bytes of every character of the Basic Multilingual Plane above
// ASCII, surrogates aside.
void read_bytes_of_unit(UConverter* converter, Tables& tables) {
    const SetHandle mapped = characters_with_a_mapping(converter);
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        if (known_substitute(mapped.get(), unit)) {
            tables.bytes_of_unit[unit] = '?';
            continue;
        }
        const UChar source = static_cast<UChar>(unit);
        char bytes[8];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t count = ucnv_fromUChars(converter, bytes, sizeof bytes, &source, 1, &status);
        if (U_FAILURE(status)) continue;
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (count == 1 && first != 0) tables.bytes_of_unit[unit] = first;
        if (count == 2 && first != 0)
            tables.bytes_of_unit[unit] = static_cast<std::uint16_t>(first << 8 | second);
    }
}

Tables read_off_icu() {
    Tables tables;
    const ConverterHandle handle = open_gbk_converter();
    if (!handle) return tables;
    read_unit_of_pair(handle.get(), tables);
    read_bytes_of_unit(handle.get(), tables);
    tables.usable = ascii_is_itself(handle.get());
    return tables;
}

}  // namespace

const Tables& tables() {
    static const Tables instance = read_off_icu();
    return instance;
}

void read_tables() { static_cast<void>(tables()); }

}  // namespace gbk_tables
