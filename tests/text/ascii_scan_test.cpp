// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The block copies under the conversions, each way they are built: a run
// must end exactly at its first byte (or unit) that is not plain, wherever
// that falls in a word or a block, and copy every plain one before it.

#include "text/ascii_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ByteCopy = void (*)(const unsigned char*&, const unsigned char*, char*&, unsigned char);
using Widen = void (*)(const unsigned char*&, const unsigned char*, char16_t*&);
using Narrow = void (*)(const char16_t*&, const char16_t*, char*&);

struct Builds {
    const char* name;
    ByteCopy copy;
    Widen widen;
    Narrow narrow;
};

void widen_portable(const unsigned char*& in, const unsigned char* end, char16_t*& out) {
    ascii_scan::copy_plain_portable(in, end, out, ascii_scan::no_stop);
}

std::vector<Builds> builds() {
    std::vector<Builds> all = {{"portable", ascii_scan::copy_plain_portable<char>, widen_portable,
                                ascii_scan::narrow_plain_portable}};
#if defined(__SSE2__)
    all.push_back({"sse2", ascii_scan::copy_plain_sse2, ascii_scan::widen_plain_sse2,
                   ascii_scan::narrow_plain_sse2});
#endif
    all.push_back(
        {"chosen", ascii_scan::copy_plain, ascii_scan::widen_plain, ascii_scan::narrow_plain});
    return all;
}

// Lengths around the word (8) and block (16) sizes and their multiples.
const std::vector<std::size_t> lengths = {0,  1,  2,  7,  8,  9,  15, 16, 17,
                                          23, 24, 31, 32, 33, 40, 47, 48, 49};

// Plain filler that changes from byte to byte, so a copy from the wrong
// place shows.
std::string plain_text(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + i % 64);
    return text;
}

struct Ending {
    const char* name;
    unsigned char byte;
    unsigned char stop;
    bool ends_run;
};

const std::vector<Ending> endings = {
    {"high byte", 0x80, ascii_scan::no_stop, true},
    {"0xFF", 0xFF, ascii_scan::no_stop, true},
    {"UTF-8 lead", 0xE5, '%', true},
    {"percent sign as stop", '%', '%', true},
    {"percent sign, no stop", '%', ascii_scan::no_stop, false},
    {"zero byte", 0x00, ascii_scan::no_stop, false},
    {"DEL", 0x7F, '%', false},
};

// `out` gets exactly as much room as the input has left, so a copy that
// writes past that fails under AddressSanitizer.
TEST(AsciiScan, ByteRunsEndAtTheirFirstStopAnywhereInAWordOrBlock) {
    for (const Builds& build : builds()) {
        for (const std::size_t length : lengths) {
            for (std::size_t at = 0; at <= length; ++at) {
                for (const Ending& ending : endings) {
                    std::string text = plain_text(length);
                    if (at < length) text[at] = static_cast<char>(ending.byte);
                    const std::size_t expected = at < length && ending.ends_run ? at : length;
                    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
                    const auto* end = begin + text.size();

                    std::vector<char> bytes(text.size());
                    const unsigned char* in = begin;
                    char* out = bytes.data();
                    build.copy(in, end, out, ending.stop);
                    ASSERT_EQ(in - begin, static_cast<std::ptrdiff_t>(expected))
                        << build.name << " copy, " << ending.name << " at " << at << " of "
                        << length;
                    ASSERT_EQ(out - bytes.data(), in - begin);
                    ASSERT_EQ(std::string(bytes.data(), expected), text.substr(0, expected));

                    if (ending.stop != ascii_scan::no_stop) continue;
                    std::vector<char16_t> units(text.size());
                    in = begin;
                    char16_t* wide = units.data();
                    build.widen(in, end, wide);
                    ASSERT_EQ(in - begin, static_cast<std::ptrdiff_t>(expected))
                        << build.name << " widen, " << ending.name << " at " << at << " of "
                        << length;
                    ASSERT_EQ(wide - units.data(), in - begin);
                    for (std::size_t i = 0; i < expected; ++i) {
                        ASSERT_EQ(units[i], static_cast<unsigned char>(text[i])) << i;
                    }
                }
            }
        }
    }
}

// Units above ASCII in either byte, and the sign bit that a signed packing
// would take for a small number.
TEST(AsciiScan, UnitRunsEndAtTheirFirstUnitAboveAscii) {
    const std::vector<char16_t> stops = {0x0080, 0x00FF, 0x0100, 0x07FF,
                                         0x7FFF, 0x8000, 0x9F99, 0xFFFF};
    for (const Builds& build : builds()) {
        for (const std::size_t length : lengths) {
            for (std::size_t at = 0; at <= length; ++at) {
                for (const char16_t stop : stops) {
                    std::u16string text;
                    for (const char c : plain_text(length)) text += static_cast<char16_t>(c);
                    if (at < length) text[at] = stop;
                    if (at > 0) text[at - 1] = u'\0';  // plain, though it ends a text
                    const std::size_t expected = at < length ? at : length;

                    std::vector<char> bytes(text.size());
                    const char16_t* in = text.data();
                    char* out = bytes.data();
                    build.narrow(in, text.data() + text.size(), out);
                    ASSERT_EQ(in - text.data(), static_cast<std::ptrdiff_t>(expected))
                        << build.name << " narrow, unit " << static_cast<int>(stop) << " at " << at
                        << " of " << length;
                    ASSERT_EQ(out - bytes.data(), in - text.data());
                    for (std::size_t i = 0; i < expected; ++i) {
                        ASSERT_EQ(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])),
                                  text[i])
                            << i;
                    }
                }
            }
        }
    }
}

}  // namespace
