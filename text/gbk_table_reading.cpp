// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/gbk_table_reading.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

#include "text/gbk_tables.h"
#include "text/icu_converter.h"

// The tables hold what ICU gives for each pair and each character on its
// own: GBK keeps no state between characters, so these are the results it
// gives inside any text. One call per character would make tens of thousands
// of calls into ICU at every start, so each call converts a row of them, each
// followed by a break that ends whatever sequence ICU has open (a pair whose
// second byte ICU reads again, a character that might begin a longer
// mapping); the offsets ICU reports tell which output came from which.
namespace gbk_tables {
namespace {

// No GBK pair takes it as its second byte, and it stands for itself.
constexpr char break_byte = '\0';
constexpr UChar break_unit = u'\0';

// What one call into ICU gave: the output and, for each piece of it, the
// place in the source it came from.
template <typename Piece, std::size_t Capacity>
struct Converted {
    std::array<Piece, Capacity> pieces{};
    std::array<int32_t, Capacity> offsets{};
    std::size_t count = 0;
};

// One call of `ucnv_toUnicode` or `ucnv_fromUnicode` over the whole source.
template <typename Source, typename Piece, std::size_t Capacity, typename IcuConversion>
bool convert(UConverter* converter, std::span<const Source> source, Converted<Piece, Capacity>& out,
             IcuConversion icu_conversion) {
    ucnv_reset(converter);
    UErrorCode status = U_ZERO_ERROR;
    Piece* target = out.pieces.data();
    const Source* from = source.data();
    icu_conversion(converter, &target, target + Capacity, &from, from + source.size(),
                   out.offsets.data(), true, &status);
    out.count = static_cast<std::size_t>(target - out.pieces.data());
    return U_SUCCESS(status) && from == source.data() + source.size();
}

template <std::size_t Capacity>
bool to_units(UConverter* converter, std::span<const char> source,
              Converted<UChar, Capacity>& out) {
    return convert(converter, source, out, ucnv_toUnicode);
}

template <std::size_t Capacity>
bool to_bytes(UConverter* converter, std::span<const UChar> source,
              Converted<char, Capacity>& out) {
    return convert(converter, source, out, ucnv_fromUnicode);
}

// What one character gave: how many pieces, and the first two.
struct Output {
    unsigned count = 0;
    std::array<unsigned, 2> first{};
};

// Shares out the output of a source whose characters take `Stride` places
// each, the last of them the break.
template <std::size_t Stride, typename Piece, std::size_t Capacity, std::size_t Characters>
void split_by_character(const Converted<Piece, Capacity>& converted,
                        std::array<Output, Characters>& outputs) {
    for (std::size_t i = 0; i < converted.count; ++i) {
        const auto offset = static_cast<std::size_t>(converted.offsets[i]);
        if (converted.offsets[i] < 0 || offset % Stride == Stride - 1) continue;
        Output& output = outputs[offset / Stride];
        if (output.count < output.first.size()) {
            output.first[output.count] =
                static_cast<std::make_unsigned_t<Piece>>(converted.pieces[i]);
        }
        ++output.count;
    }
}

// Whether every ASCII byte converts to itself and back.
bool ascii_is_itself(UConverter* converter) {
    std::array<char, 0x80> bytes{};
    std::array<UChar, 0x80> units{};
    for (std::size_t c = 0; c < bytes.size(); ++c) {
        bytes[c] = static_cast<char>(c);
        units[c] = static_cast<UChar>(c);
    }
    Converted<UChar, std::size_t{2} * 0x80> read;
    Converted<char, std::size_t{4} * 0x80> written;
    return to_units(converter, bytes, read) && read.count == units.size() &&
           std::equal(units.begin(), units.end(), read.pieces.begin()) &&
           to_bytes(converter, units, written) && written.count == bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), written.pieces.begin());
}

constexpr std::size_t pair_stride = 3;  // lead, trail, break

// The character of every pair lead/00 to lead/FF that ICU reads as one
// character; a broken pair, whose second byte ICU reads again on its own, is
// left out.
bool read_row_of_pairs(UConverter* converter, unsigned lead, Tables& tables) {
    std::array<char, 0x100 * pair_stride> source{};
    for (std::size_t trail = 0; trail < 0x100; ++trail) {
        source[trail * pair_stride] = static_cast<char>(lead);
        source[trail * pair_stride + 1] = static_cast<char>(trail);
        source[trail * pair_stride + 2] = break_byte;
    }
    // Never more than two units a byte.
    Converted<UChar, 2 * source.size()> converted;
    if (!to_units(converter, source, converted)) return false;
    std::array<Output, 0x100> outputs{};
    split_by_character<pair_stride>(converted, outputs);
    for (std::size_t trail = 0; trail < outputs.size(); ++trail) {
        const Output& output = outputs[trail];
        if (output.count == 1 && output.first[0] != 0) {
            tables.unit_of_pair[lead << 8 | trail] = static_cast<char16_t>(output.first[0]);
        }
    }
    return true;
}

bool read_unit_of_pair(UConverter* converter, Tables& tables) {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        if (!read_row_of_pairs(converter, lead, tables)) return false;
    }
    return true;
}

struct SetCloser {
    void operator()(USet* set) const { uset_close(set); }
};
using SetHandle = std::unique_ptr<USet, SetCloser>;

// Every character that the converter maps, by a round trip or a fallback: any
// other is written as the substitute "?", but for the default-ignorable ones,
// which ICU drops instead and which are still converted to find out. Asking
// for the set costs far less than converting the forty thousand characters
// that GBK lacks, each through ICU's substitution. Null when ICU cannot tell;
// every character is then converted.
SetHandle characters_with_a_mapping(const UConverter* converter) {
    UErrorCode status = U_ZERO_ERROR;
    SetHandle set(uset_openEmpty());
    ucnv_getUnicodeSet(converter, set.get(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    return U_SUCCESS(status) ? std::move(set) : nullptr;
}

// What ICU gave for one character: one byte, a pair, or nothing the tables
// hold (dropped, or more than a pair).
std::uint16_t bytes_of(const Output& output) {
    if (output.first[0] == 0 || output.count > 2) return 0;
    return static_cast<std::uint16_t>(output.count == 1 ? output.first[0]
                                                        : output.first[0] << 8 | output.first[1]);
}

constexpr std::size_t unit_stride = 2;  // unit, break

// Characters gathered up to a row at a time, each written to the tables as
// ICU writes it.
class UnitRow {
  public:
    explicit UnitRow(UConverter* converter) : converter_(converter) {}

    bool add(UChar32 unit, Tables& tables) {
        units_[count_] = static_cast<unsigned>(unit);
        source_[count_ * unit_stride] = static_cast<UChar>(unit);
        source_[count_ * unit_stride + 1] = break_unit;
        return ++count_ < units_.size() || flush(tables);
    }

    bool flush(Tables& tables) {
        if (count_ == 0) return true;
        if (!to_bytes(converter_, std::span(source_).first(count_ * unit_stride), converted_)) {
            return false;
        }
        std::array<Output, row_size> outputs{};
        split_by_character<unit_stride>(converted_, outputs);
        for (std::size_t i = 0; i < count_; ++i) {
            tables.bytes_of_unit[units_[i]] = bytes_of(outputs[i]);
        }
        count_ = 0;
        return true;
    }

  private:
    static constexpr std::size_t row_size = 0x100;
    UConverter* converter_;
    std::array<unsigned, row_size> units_{};
    std::array<UChar, row_size * unit_stride> source_{};
    // GBK writes no character in more than four bytes.
    Converted<char, 4 * row_size * unit_stride> converted_;
    std::size_t count_ = 0;
};

// Whether ICU writes the substitute for an unmapped `unit` without being asked.
bool known_substitute(UChar32 unit) {
    return !u_hasBinaryProperty(unit, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Puts `unit` in the row to convert, or writes the substitute ICU would give;
// surrogates stay out of the table.
bool place(UChar32 unit, bool mapped, UnitRow& row, Tables& tables) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return true;
    if (mapped || !known_substitute(unit)) return row.add(unit, tables);
    tables.bytes_of_unit[static_cast<std::size_t>(unit)] = '?';
    return true;
}

// The GBK bytes of every character of the Basic Multilingual Plane above
// ASCII, surrogates aside. The mapped set is walked by its ranges: testing
// each character against it costs more than converting the mapped ones.
bool read_bytes_of_unit(UConverter* converter, Tables& tables) {
    const SetHandle mapped = characters_with_a_mapping(converter);
    UnitRow row(converter);
    UChar32 unit = 0x80;
    const int32_t ranges = mapped ? uset_getRangeCount(mapped.get()) : 1;
    for (int32_t range = 0; range < ranges; ++range) {
        UChar32 first = 0;
        UChar32 last = 0xFFFF;
        UErrorCode status = U_ZERO_ERROR;
        if (mapped) uset_getItem(mapped.get(), range, &first, &last, nullptr, 0, &status);
        if (U_FAILURE(status)) return false;
        for (; unit <= 0xFFFF && unit < first; ++unit) {
            if (!place(unit, false, row, tables)) return false;
        }
        for (; unit <= 0xFFFF && unit <= last; ++unit) {
            if (!place(unit, true, row, tables)) return false;
        }
    }
    for (; unit <= 0xFFFF; ++unit) {
        if (!place(unit, false, row, tables)) return false;
    }
    return row.flush(tables);
}

// Tables that ICU would not fill in whole are left unused.
Tables read_off_icu() {
    Tables tables;
    const ConverterHandle handle = open_gbk_converter();
    if (!handle) return tables;
    tables.usable = read_unit_of_pair(handle.get(), tables) &&
                    read_bytes_of_unit(handle.get(), tables) && ascii_is_itself(handle.get());
    return tables;
}

}  // namespace

const Tables& tables() {
    static const Tables instance = read_off_icu();
    return instance;
}

void read_tables() { static_cast<void>(tables()); }

}  // namespace gbk_tables
