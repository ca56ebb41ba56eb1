// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One input and the exact text expected for it; name labels the case in failure output, and shown
// includes the surrounding quotes and, when the text is cut, the ellipsis after the closing quote.
struct QuotedCase {
    const char* name;
    std::string text;
    std::string shown;
};

// The cases show the rules: a quote or a backslash gets a backslash put before it, and printable
// UTF-8 of any script passes unchanged. Every other byte appears as \xHH in uppercase hex,
// including each byte of a bad or non-printing sequence.
TEST(ShownText, PrintableUtf8StaysAndEveryOtherByteIsEscaped) {
    const QuotedCase cases[] = {
        {"empty", "", "\"\""},
        {"plain", "a b,c;#", "\"a b,c;#\""},
        {"a quote cannot end the quotation", "a\" b", "\"a\\\" b\""},
        {"a backslash cannot fake an escape", "\\x1B", "\"\\\\x1B\""},
        {"a backslash before a real escape", "\\\x1B", "\"\\\\\\x1B\""},
        {"Chinese and an emoji", "功夫2 😀", "\"功夫2 😀\""},
        {"C0, tab and line ends", std::string("a\0b\tc\r\n", 7), "\"a\\x00b\\x09c\\x0D\\x0A\""},
        {"DEL", "\x7F", "\"\\x7F\""},
        {"C1: CSI and NEL",
         "\xC2\x9B"
         "1m\xC2\x85",
         "\"\\xC2\\x9B1m\\xC2\\x85\""},
        {"lone continuation and lead bytes", "\x80 \xE4\xB8", "\"\\x80 \\xE4\\xB8\""},
        {"overlong slash", "\xC0\xAF", "\"\\xC0\\xAF\""},
        {"encoded surrogate", "\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},
        {"right-to-left override and byte-order mark",
         "a\xE2\x80\xAE"
         "b\xEF\xBB\xBF",
         "\"a\\xE2\\x80\\xAEb\\xEF\\xBB\\xBF\""},
        {"U+00A0 and U+00E9 print", "\xC2\xA0\xC3\xA9", "\"\xC2\xA0\xC3\xA9\""},
    };
    for (const QuotedCase& c : cases) {
        // All cases share one EXPECT_EQ, so the trace is what tells a failure's case apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown_text::quoted(c.text), c.shown);
    }
}

// The limit counts characters as they are shown between the quotes, not input bytes, and it never
// splits an escape. For example, 78 x plus \x01 would show 82 characters, so the escape is dropped
// and the ellipsis follows. A quote shown as \" after 79 x makes 81 and is dropped the same way.
TEST(ShownText, LongTextIsCutAfterEightyCharacters) {
    const QuotedCase cases[] = {
        {"eighty letters stand whole", std::string(80, 'x'), "\"" + std::string(80, 'x') + "\""},
        {"eighty-one are cut", std::string(81, 'x'), "\"" + std::string(80, 'x') + "\"…"},
        {"Chinese counts by character",
         [] {
             std::string text;
             for (int i = 0; i < 100; ++i) text += "功";
             return text;
         }(),
         [] {
             std::string text = "\"";
             for (int i = 0; i < 80; ++i) text += "功";
             return text + "\"…";
         }()},
        {"an escape counts as the four characters it shows", std::string(78, 'x') + "\x01",
         "\"" + std::string(78, 'x') + "\"…"},
        {"a quote counts as the two characters it shows", std::string(79, 'x') + "\"",
         "\"" + std::string(79, 'x') + "\"…"},
        {"300 KB of bad bytes", std::string(300 * 1024, '\xFF'),
         [] {
             // Each 0xFF byte shows as four characters, so 20 of them fill the 80 and the
             // remaining 307180 bytes are left out.
             std::string text = "\"";
             for (int i = 0; i < 20; ++i) text += "\\xFF";
             return text + "\"…";
         }()},
    };
    for (const QuotedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown_text::quoted(c.text), c.shown);
    }
}

}  // namespace
