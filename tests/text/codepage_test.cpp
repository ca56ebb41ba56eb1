// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "text_printer.h"

namespace {

Bytes bytes(std::string_view raw) { return Bytes(raw); }

Bytes little_endian(std::u16string_view units) {
    std::string raw;
    for (const char16_t unit : units) {
        raw += static_cast<char>(unit & 0xFF);
        raw += static_cast<char>(unit >> 8);
    }
    return Bytes(raw);
}

TEST(CodePage, GbkAndUtf8RoundTrip) {
    const Text kung_fu("\xB9\xA6\xB7\3622");
    EXPECT_EQ(gbk_to_utf8(kung_fu), Text("\xE5\x8A\x9F\xE5\xA4\2532"));
    EXPECT_EQ(utf8_to_gbk(gbk_to_utf8(kung_fu)), kung_fu);
    EXPECT_EQ(gbk("功夫2"), kung_fu);
}

TEST(CodePage, EuroSignIsByte80) {
    EXPECT_EQ(gbk_to_utf8("\x80\x80\x80"), Text("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"));
    EXPECT_EQ(utf8_to_gbk("\xE2\x82\xAC"), Text("\x80"));
}

TEST(CodePage, InvalidInputIsReplacedAndConversionGoesOn) {
    const Text converted = utf8_to_gbk("a\377b");
    ASSERT_GE(converted.size(), 3u);
    EXPECT_EQ(converted.view().front(), 'a');
    EXPECT_EQ(converted.view().back(), 'b');
    // A truncated GBK pair at the end.
    const Text truncated = gbk_to_utf8("x\xB9");
    ASSERT_FALSE(truncated.empty());
    EXPECT_EQ(truncated.view().front(), 'x');
    // A lone surrogate in UTF-16 data.
    EXPECT_EQ(utf16_to_gbk(bytes(std::string("a\0\x00\330b\0", 6))), Text("a?b"));
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(utf8_to_gbk("\xF0\x9F\x98\x80!"), Text("?!"));  // an emoji
    EXPECT_EQ(utf8_to_gbk("\xE0\xB8\x81"), Text("?"));        // a Thai letter
}

TEST(CodePage, Utf16TerminatorRules) {
    EXPECT_EQ(gbk_to_utf16("ab"), bytes(std::string("a\0b\0\0\0", 6)));
    EXPECT_EQ(text_to_utf16("\xE4\xB8\xAD"), bytes(std::string("\x2D\x4E\0\0", 4)));
    EXPECT_EQ(utf16_to_gbk(bytes(std::string("a\0b\0", 4))), Text("ab"));
    EXPECT_EQ(utf16_to_gbk(bytes(std::string("a\0\0\0b\0", 6))), Text("a"));
    EXPECT_EQ(utf16_to_gbk(bytes(std::string("a\0b", 3))), Text("a"));  // odd byte dropped
    EXPECT_EQ(utf16_to_text(bytes(std::string("\x2D\x4E\0\0z\0", 6)), code_page::utf8),
              Text("\xE4\xB8\xAD"));
    EXPECT_EQ(utf16_to_text(bytes(std::string("\x2D\x4E", 2))), Text("\xD6\xD0"));
}

TEST(CodePage, CountedUtf8EndsAtItsFirstZeroByte) {
    EXPECT_EQ(utf8_bytes_to_gbk(bytes(std::string("1.5\0tail", 8))), Text("1.5"));
    EXPECT_EQ(utf8_bytes_to_gbk(bytes("\xE4\xB8\xAD")), Text("\xD6\xD0"));
}

TEST(CodePage, ComposesCombiningMarksWhereGbkHasThePrecomposedCharacter) {
    const struct {
        std::u16string utf16;
        Text gbk;
    } cases[] = {
        {u"e\u0301", "\xA8\xA6"},               // é
        {u"ab e\u0301 c", "ab \xA8\xA6 c"},     // inside a text
        {u"u\u0308\u0301", "\xA8\xB6"},         // two marks, through ü
        {u"\u00FC\u0301", "\xA8\xB6"},          // precomposed base, one mark more
        {u"\u304B\u3099", "\xA4\xAC"},          // が
        {u"=\u0338", "\xA1\xD9"},               // ≠
        {u"e\u0301\u0301", "\xA8\xA6?"},        // no character takes the second
        {u"a\u0308", "a?"},                     // ä: GBK has none, the parts stay
        {u"\u0301e", "?e"},                     // a mark with nothing before it
        {u"\uF92C\u90CE", "\xFD\x9C\xC0\xC9"},  // twin ideographs stay apart
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16_to_gbk(little_endian(c.utf16)), c.gbk) << testing::PrintToString(c.utf16);
        EXPECT_EQ(u16_to_gbk(c.utf16, true), c.gbk) << testing::PrintToString(c.utf16);
    }
    // The plain conversion does not compose.
    EXPECT_EQ(utf16_to_ansi(u"e\u0301"), Text("e?"));
}

TEST(CodePage, EmptyInEmptyOut) {
    EXPECT_TRUE(text_to_utf16("").empty());
    EXPECT_TRUE(gbk_to_utf16("").empty());
    EXPECT_TRUE(utf16_to_text(Bytes()).empty());
    EXPECT_TRUE(utf16_to_gbk(Bytes()).empty());
    EXPECT_TRUE(gbk_to_utf8("").empty());
    EXPECT_TRUE(utf8_to_gbk("").empty());
    EXPECT_TRUE(utf8_bytes_to_gbk(Bytes()).empty());
    EXPECT_TRUE(ansi_to_utf16("").empty());
    EXPECT_TRUE(utf16_to_ansi(u"").empty());
}

TEST(CodePage, LargeInputsConvertWhole) {
    std::string utf8;
    for (int i = 0; i < 200000; ++i) utf8 += "\xE4\xB8\255a";
    const Text converted = utf8_to_gbk(Text(utf8));
    EXPECT_EQ(converted.size(), 600000u);
    EXPECT_EQ(gbk_to_utf8(converted), Text(utf8));
}

TEST(CodePageThreads, ConvertOnManyThreadsAtOnce) {
    const Text source = gbk("功夫2 中文标题 abc");
    const Text expected = gbk_to_utf8(source);
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (gbk_to_utf8(source) != expected || utf8_to_gbk(expected) != source)
                    ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
