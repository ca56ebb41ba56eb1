// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The GBK conversions must give exactly what ICU gives, whichever way they
// take: every pair and every character inside a text, the inputs that no
// table holds, and random mixtures of both. And no GBK character may come
// back from UTF-16 as another, composing or not.

#include <gtest/gtest.h>
#include <unicode/unorm2.h>

#include <random>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "text/codepage.h"
#include "text_printer.h"

namespace {

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += {digits[byte >> 4], digits[byte & 0xF], ' '};
    }
    return out;
}

std::string utf8_of(char32_t code_point) {
    std::string out;
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | code_point >> 6);
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code_point >> 12);
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// Collects the inputs on which a conversion and ICU disagree, so that one
// failure names the first few instead of tens of thousands.
class Disagreements {
  public:
    void check_gbk(const std::string& gbk) {
        if (gbk_to_u16(gbk) != icu_reference::gbk_to_units(gbk)) add("GBK " + hex(gbk));
    }
    void check_utf8(const std::string& utf8) {
        if (utf8_to_gbk(Text(utf8)) != Text(icu_reference::utf8_to_gbk(utf8))) {
            add("UTF-8 " + hex(utf8));
        }
    }
    void check_units(const std::u16string& units) {
        if (u16_to_gbk(units) != Text(icu_reference::units_to_gbk(units))) {
            add("UTF-16 " + hex(std::string_view(reinterpret_cast<const char*>(units.data()),
                                                 units.size() * 2)));
        }
    }
    void check(bool agrees, std::string input) {
        if (!agrees) add(std::move(input));
    }
    ::testing::AssertionResult none() const {
        if (found_.empty()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << count_ << " inputs disagree, first:";
        for (const auto& input : found_) failure << "\n  " << input;
        return failure;
    }

  private:
    void add(std::string input) {
        if (++count_ <= 8) found_.push_back(std::move(input));
    }
    std::vector<std::string> found_;
    int count_ = 0;
};

TEST(CodePageTables, EveryByteAfterEveryHighByteReadsAsIcuReadsIt) {
    Disagreements disagreements;
    for (int first = 0x80; first <= 0xFF; ++first) {
        for (int second = 0; second <= 0xFF; ++second) {
            std::string text = "ab";
            text += static_cast<char>(first);
            text += static_cast<char>(second);
            disagreements.check_gbk(text + "cd");
            disagreements.check_gbk(text);
        }
        disagreements.check_gbk(std::string(1, static_cast<char>(first)));
        disagreements.check_gbk(std::string(11, 'x') + static_cast<char>(first));
    }
    EXPECT_TRUE(disagreements.none());
}

TEST(CodePageTables, EveryUnitOfThePlaneWritesAsIcuWritesIt) {
    Disagreements disagreements;
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const auto u = static_cast<char16_t>(unit);
        disagreements.check_units(std::u16string{u'a', u, u'b'});
        // Surrogates come out as malformed UTF-8, which is a case of its own.
        disagreements.check_utf8("ab" + utf8_of(unit) + "c");
    }
    EXPECT_TRUE(disagreements.none());
}

// Every double-byte code, the user-defined areas (which GBK gives to the
// private use area) included.
TEST(CodePageTables, EveryDoubleByteCodeComesBackUnchanged) {
    struct Area {
        const char* name;
        int first_lead, last_lead, first_trail, last_trail;
    };
    const Area areas[] = {
        {"GBK/1", 0xA1, 0xA9, 0xA1, 0xFE},          {"GBK/2", 0xB0, 0xF7, 0xA1, 0xFE},
        {"GBK/3", 0x81, 0xA0, 0x40, 0xFE},          {"GBK/4", 0xAA, 0xFE, 0x40, 0xA0},
        {"GBK/5", 0xA8, 0xA9, 0x40, 0xA0},          {"user-defined 1", 0xAA, 0xAF, 0xA1, 0xFE},
        {"user-defined 2", 0xF8, 0xFE, 0xA1, 0xFE}, {"user-defined 3", 0xA1, 0xA7, 0x40, 0xA0},
    };
    Disagreements disagreements;
    for (const Area& area : areas) {
        for (int lead = area.first_lead; lead <= area.last_lead; ++lead) {
            for (int trail = area.first_trail; trail <= area.last_trail; ++trail) {
                if (trail == 0x7F) continue;  // no code has it
                const Text code(std::string{static_cast<char>(lead), static_cast<char>(trail)});
                const Bytes utf16 = gbk_to_utf16(code);
                // One unit and the terminator: a character, not two halves.
                const bool one_character = utf16.size() == 4;
                disagreements.check(one_character && utf16_to_gbk(utf16) == code &&
                                        utf16_to_ansi(gbk_to_u16(code.view())) == code,
                                    std::string(area.name) + " " + hex(code.view()));
            }
        }
    }
    EXPECT_TRUE(disagreements.none());
}

// A precomposed GBK character written out as its base and marks (as the
// normalizer decomposes it) comes back as that character.
TEST(CodePageTables, EveryPrecomposedCharacterComesBackFromItsParts) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    ASSERT_TRUE(U_SUCCESS(status));
    Disagreements disagreements;
    bool any_precomposed = false;
    for (char32_t unit = 0x80; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const std::u16string character(1, static_cast<char16_t>(unit));
        const std::string gbk = icu_reference::units_to_gbk(character);
        if (gbk == "?") continue;
        char16_t parts[8];
        status = U_ZERO_ERROR;
        const int32_t length =
            unorm2_normalize(nfd, reinterpret_cast<const UChar*>(character.data()), 1,
                             reinterpret_cast<UChar*>(parts), 8, &status);
        if (U_FAILURE(status) || length < 2) continue;
        any_precomposed = true;
        const std::u16string decomposed(parts, static_cast<std::size_t>(length));
        disagreements.check(u16_to_gbk(u"a" + decomposed + u"b", true) == Text("a" + gbk + "b"),
                            "GBK " + hex(gbk));
    }
    EXPECT_TRUE(any_precomposed);
    EXPECT_TRUE(disagreements.none());
}

TEST(CodePageTables, InputsOutsideTheTablesConvertAsIcuConverts) {
    const std::vector<std::string> utf8_cases = {
        "\xC0\xAF",          // overlong "/"
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xE0\x9F\xBF",      // overlong U+07FF
        "\xED\xA0\x80",      // an encoded surrogate
        "\xF0\x9F\x98\x80",  // beyond the plane
        "\xF4\x90\x80\x80",  // beyond Unicode
        "\x80",              // a lone continuation byte
        "\xE4\xB8",          // cut short
        "\xE4\xB8"
        "a",             // cut short before ASCII
        "\xEF\xBB\xBF",  // a byte-order mark
        "\xEF\xBF\xBE",  // a noncharacter
        "\xFF\xFE",
    };
    const std::vector<std::string> gbk_cases = {
        "\x80", "\xFF", "\xB9", "\xB9\x30", "\xB9\x7F", "\xB9\xFF", "\x81\x39\xEE\x39", "\xA2\x40",
    };
    Disagreements disagreements;
    const std::string ascii_run = "0123456789abcdefghij";
    for (const auto& input : utf8_cases) {
        disagreements.check_utf8(input);
        disagreements.check_utf8(ascii_run + input + "\xE5\x8A\x9F" + ascii_run);
    }
    for (const auto& input : gbk_cases) {
        disagreements.check_gbk(input);
        disagreements.check_gbk(ascii_run + input + "\xB9\xA6" + ascii_run);
    }
    disagreements.check_units(u"a\xD800");
    disagreements.check_units(u"\xDC00z");
    disagreements.check_units(u"\xD83D\xDE00!");
    EXPECT_TRUE(disagreements.none());
}

// The conversions copy ASCII a word or a block of 16 at a time and read
// three-byte UTF-8 four bytes at a time: every kind of character at every
// place around those edges, the very end of the text included.
TEST(CodePageTables, EveryKindOfCharacterAtEveryPlaceOfABlock) {
    const std::vector<std::string> gbk_pieces = {
        "\xB9\xA6", "\xB9\xA6\xB7\xF2", "\xA1\xA1", "\x80", "\xFF", "\xB9", "\x81\x30"};
    const std::vector<std::string> utf8_pieces = {"\xE5\x8A\x9F",     "\xE5\x8A\x9F\xE5\xA4\xAB",
                                                  "\xC2\xB7",         "\xE2\x82\xAC",
                                                  "\xEF\xBF\xBD",     "\xE5\x8A",
                                                  "\xE0\x80\xAF",     "\xED\xA0\x80",
                                                  "\xF0\x9F\x98\x80", "\xC0"};
    const std::vector<std::u16string> unit_pieces = {u"\u529F", u"\u00B7", u"\u20AC", u"\u0080",
                                                     u"\u00FF", u"\u0100", u"\u8000", u"\uFFFF",
                                                     u"\xD800", u"\u0308"};
    Disagreements disagreements;
    for (std::size_t before = 0; before <= 33; ++before) {
        for (const std::size_t after : {0, 1, 2, 3, 4, 15, 16, 17}) {
            const std::string ascii_before(before, 'a');
            const std::string ascii_after(after, 'z');
            for (const auto& piece : gbk_pieces) {
                disagreements.check_gbk(ascii_before + piece + ascii_after);
            }
            for (const auto& piece : utf8_pieces) {
                disagreements.check_utf8(ascii_before + piece + ascii_after);
            }
            for (const auto& piece : unit_pieces) {
                disagreements.check_units(std::u16string(before, u'a') + piece +
                                          std::u16string(after, u'z'));
            }
        }
    }
    EXPECT_TRUE(disagreements.none());
}

TEST(CodePageTables, MixedTextsConvertAsIcuConverts) {
    const std::vector<std::string> gbk_pieces = {"a",        "<a href=\"", "0123456789", "\xB9\xA6",
                                                 "\xB7\xF2", "\xA1\xA1",   "\x80",       "\xFF",
                                                 "\xB9",     "\x81\x30",   "\r\n"};
    const std::vector<std::string> utf8_pieces = {
        "a",        "<li>",         "01234567",     "\xE5\x8A\x9F",
        "\xC2\xB7", "\xE2\x82\xAC", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80",
        "\xE4\xB8", "\xC0",         "\xE0\xB8\x81", "\r\n"};
    std::mt19937 random(20261211);
    Disagreements disagreements;
    for (int round = 0; round < 3000; ++round) {
        std::string gbk_text;
        std::string utf8_text;
        std::u16string units;
        const int pieces = static_cast<int>(random() % 24);
        for (int i = 0; i < pieces; ++i) {
            gbk_text += gbk_pieces[random() % gbk_pieces.size()];
            utf8_text += utf8_pieces[random() % utf8_pieces.size()];
            units += static_cast<char16_t>(1 + random() % 0xFFFF);
            if (random() % 2) units += u"abc";
        }
        disagreements.check_gbk(gbk_text);
        disagreements.check_utf8(utf8_text);
        disagreements.check_units(units);
    }
    EXPECT_TRUE(disagreements.none());
}

}  // namespace
