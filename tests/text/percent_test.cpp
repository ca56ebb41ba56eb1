// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/percent.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "text/codepage.h"
#include "text_printer.h"

namespace {

// url_decode's reading written out plainly, one byte after another.
std::string decoded_plainly(std::string_view text) {
    const auto digit = [](char c) -> int {
        const std::string_view digits = "0123456789ABCDEF";
        const char upper = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
        const std::size_t at = digits.find(upper);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? digit(text[i + 1]) : -1;
        const int low = high >= 0 ? digit(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        if (high * 16 + low != 0) out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// What url_decode with `to_gbk` must give: the plain decoding, converted by
// ICU alone.
Text decoded_to_gbk(std::string_view text) {
    return Text(icu_reference::utf8_to_gbk(decoded_plainly(text)));
}

TEST(UrlEncode, EncodesEveryByteUnlessKeptSafe) {
    struct Case {
        Text input;
        bool keep_safe;
        bool utf8;
        Text expected;
    };
    const std::vector<Case> cases = {
        {gbk("功夫2"), false, true, "%E5%8A%9F%E5%A4%AB%32"},
        {gbk("功"), false, false, "%B9%A6"},
        {"a b/c_d", true, false, "a%20b%2Fc%5Fd"},
        {"-.09AZaz", true, false, "-.09AZaz"},
        {"~*", true, false, "%7E%2A"},
        {"\n", false, false, "%0A"},
        {"", false, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(url_encode(c.input, c.keep_safe, c.utf8), c.expected) << c.input.str();
    }
}

TEST(UrlDecode, DecodesOnlyRealEscapes) {
    const std::vector<std::pair<Text, Text>> cases = {
        {"%41%62", "Ab"},     {"%e4%b8%ad", "\xE4\xB8\xAD"},
        {"50%", "50%"},       {"%4", "%4"},
        {"100%zz", "100%zz"}, {"%%41", "%A"},
        {"a%00b", "ab"},      {"a+b", "a+b"},
        {"%G1%1G", "%G1%1G"}, {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(url_decode(input), expected) << input.str();
}

TEST(UrlDecode, ConvertsUtf8ToGbkOnRequest) {
    EXPECT_EQ(url_decode("%E4%B8%AD", true), Text("\xD6\xD0"));
    EXPECT_EQ(url_decode("%e4%b8%ad", true), Text("\xD6\xD0"));
    // A stray "%" no longer breaks the UTF-8 of the title after it.
    EXPECT_EQ(url_decode("100% %E4%B8%AD", true), Text("100% \xD6\xD0"));
}

// Converting while decoding reads a page in one pass; it must read it as
// decoding first and converting afterwards would. Escapes may split a
// character, an escaped zero byte inside a character adds nothing, and a
// decoded "%" is never read again.
TEST(UrlDecode, ConvertingOnTheWayGivesWhatDecodingThenConvertingGives) {
    const std::vector<std::pair<std::string, Text>> known = {
        {"%E5%8A%9F", gbk("功")},   {"%E5\x8A%9F", gbk("功")},
        {"\xE5%8A\x9F", gbk("功")}, {"%E5%00%8A%00%9F", gbk("功")},
        {"%2541", "%41"},           {"%25%E5%8A%9F", "%" + gbk("功")},
        {"%25E5%8A%9F", "%E5??"},   {"a%E5%8Ab", "a?b"},
    };
    for (const auto& [input, expected] : known) {
        EXPECT_EQ(url_decode(Text(input), true), expected) << input;
        EXPECT_EQ(decoded_to_gbk(input), expected) << input;
    }

    // Each piece at every place of the first two blocks of 16 bytes, with
    // plain bytes of every length up to a block after it.
    const std::vector<std::string> pieces = {
        // Escapes: of whole characters, cut short, of a zero byte, not escapes at all.
        "%E5%8A%9F", "%e5%a4%ab", "%C2%B7", "%E2%82%AC", "%ED%A0%80", "%E5%8A", "%E5", "%E", "%",
        "%00", "%zz", "%4",
        // Raw UTF-8: Chinese, two bytes, beyond the plane, cut short, overlong, a surrogate.
        "\xE5\x8A\x9F", "\xE2\x82\xAC", "\xC2\xB7", "\xF0\x9F\x98\x80", "\xE5\x8A", "\xE0\x80\xAF",
        "\xED\xA0\x80", "\xFF"};
    for (const std::string& piece : pieces) {
        for (std::size_t before = 0; before <= 33; ++before) {
            for (std::size_t after : {0, 1, 2, 3, 4, 5, 15, 16, 17}) {
                const std::string input =
                    std::string(before, 'x') + piece + std::string(after, 'y');
                ASSERT_EQ(url_decode(Text(input), true), decoded_to_gbk(input)) << input;
            }
        }
    }

    std::mt19937 random(20260105);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        const int count = static_cast<int>(random() % 16);
        for (int i = 0; i < count; ++i) {
            input += std::string(random() % 20, 'a');
            input += pieces[random() % pieces.size()];
        }
        ASSERT_EQ(url_decode(Text(input), true), decoded_to_gbk(input)) << input;
    }
}

TEST(UrlCoding, DecodingAnEncodedTextGivesItBack) {
    const Text raw("\x01%\x7F\x80\xFF");
    EXPECT_EQ(url_decode(url_encode(raw)), raw);
    EXPECT_EQ(url_decode(url_encode(raw, true)), raw);
    for (const Text& text : {gbk("功夫2 [x]%"), gbk("中文 & ascii"), Text("\x80")}) {
        EXPECT_EQ(url_decode(url_encode(text, false, true), true), text);
    }
}

}  // namespace
