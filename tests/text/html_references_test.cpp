// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/html_references.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "text/codepage.h"
#include "text_printer.h"

namespace {

struct Case {
    const char* name;
    Text input;
    ReferencePlace place;
    Text expected;
};

constexpr auto in_text = ReferencePlace::text;
constexpr auto in_attribute = ReferencePlace::attribute;

TEST(DecodeCharacterReferences, DecodesWhatHtmlDecodes) {
    const std::vector<Case> cases = {
        {"plain text unchanged", gbk("功夫2 少林"), in_text, gbk("功夫2 少林")},
        {"amp", gbk("功夫2 &amp; 少林"), in_text, gbk("功夫2 & 少林")},
        {"quotes", "&quot;cut&quot; &#39;x&#39;", in_text, "\"cut\" 'x'"},
        {"decimal to GBK", "&#21151;&#22827;", in_text, gbk("功夫")},
        {"hex either case", "&#x529F;&#X592b;", in_text, gbk("功夫")},
        {"numeric without semicolon", "&#65b", in_text, "Ab"},
        {"named to GBK", "&hellip;&mdash;&ldquo;", in_text, gbk("…—“")},
        {"C1 value read as windows-1252", "&#128;&#x97;", in_text, gbk("€—")},
        {"names that need their semicolon", "&isin;&ne;&alpha;", in_text, gbk("∈≠α")},
        {"legacy name without semicolon in text", "&sect2026 &amp", in_text, gbk("§2026 &")},
        {"longest legacy prefix in text", "&timesx;", in_text, gbk("×x;")},
        {"a whole name GBK lacks is not cut to a legacy one", "&timesd;", in_text, "&timesd;"},
        {"no-break space in text is a space", "a&nbsp;b&nbsp", in_text, "a b "},
        {"no-break space in attribute stays", "a&nbsp;b", in_attribute, "a&nbsp;b"},
        {"legacy name before = in attribute", "?a=1&copy=2&amp=3", in_attribute,
         "?a=1&copy=2&amp=3"},
        {"legacy name before a letter in attribute", "&ampx &timesx;", in_attribute,
         "&ampx &timesx;"},
        {"legacy name before other bytes in attribute", "a&amp&b&amp;c", in_attribute, "a&&b&c"},
        {"non-legacy name needs its semicolon", "&hellip &hellip;", in_text, gbk("&hellip …")},
        {"unknown names stay", "&bogus; &Amp; & &; &#; &#x;", in_text,
         "&bogus; &Amp; & &; &#; &#x;"},
        {"magnet query in attribute", "magnet:?xt=urn:btih:AB&amp;dn=x&amp;tr=udp", in_attribute,
         "magnet:?xt=urn:btih:AB&dn=x&tr=udp"},
        {"not decoded twice", "&amp;amp;", in_text, "&amp;"},
        {"GBK bytes around it untouched", gbk("夫&lt;功&gt;"), in_text, gbk("夫<功>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_character_references(c.input, c.place), c.expected) << c.name;
    }
}

// GBK holds no emoji, no U+FFFD and not every character of the table: such a
// reference stays as the page wrote it, never "?" and never a zero byte.
TEST(DecodeCharacterReferences, KeepsWhatGbkCannotHoldAsWritten) {
    const std::vector<Case> cases = {
        {"emoji", "a&#x1F600;b", in_text, "a&#x1F600;b"},
        {"longest name", "&CounterClockwiseContourIntegral;", in_text,
         "&CounterClockwiseContourIntegral;"},
        {"legacy name", "&copy2026", in_text, "&copy2026"},
        {"with a variation selector ICU would drop", "&caps;", in_text, "&caps;"},
        {"zero", "a&#0;b&#x0;", in_text, "a&#0;b&#x0;"},
        {"surrogate", "&#xD800;", in_text, "&#xD800;"},
        {"past the last code point", "&#99999999999999999999;", in_text, "&#99999999999999999999;"},
        {"named, two characters GBK lacks", "&NotEqualTilde;x&amp;", in_text, "&NotEqualTilde;x&"},
        {"C1 value windows-1252 lacks", "&#x81;", in_text, "&#x81;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_character_references(c.input, c.place), c.expected) << c.name;
    }
}

// "2229,FE00" as UTF-16.
std::u16string units_from_hex(const std::string& hex) {
    std::u16string units;
    std::istringstream list(hex);
    std::string item;
    while (std::getline(list, item, ',')) {
        const auto code_point = static_cast<char32_t>(std::stoul(item, nullptr, 16));
        if (code_point > 0xFFFF) {
            units += static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code_point);
        }
    }
    return units;
}

// Every entry of the standard's table (dumped at build time by the Python of
// this machine, beside the generated table): in text each name decodes to its
// characters in GBK, or stays as written when GBK cannot hold all of them, as
// ICU's own conversion there and back tells.
TEST(DecodeCharacterReferences, DecodesEveryNameOfTheStandardTable) {
    std::ifstream table(HTML5_REFERENCES_FILE);
    ASSERT_TRUE(table) << HTML5_REFERENCES_FILE;
    std::string name;
    std::string hex;
    int entries = 0;
    int held = 0;
    while (table >> name >> hex) {
        ++entries;
        const std::u16string characters = units_from_hex(hex);
        const std::string converted = icu_reference::units_to_gbk(characters);
        const bool gbk_holds = icu_reference::gbk_to_units(converted) == characters;
        const Text written("&" + name);
        Text expected = gbk_holds ? Text(converted) : written;
        if (characters == u"\u00A0") expected = " ";
        held += gbk_holds ? 1 : 0;
        EXPECT_EQ(decode_character_references(written, in_text), expected) << name;
        // Followed by a letter, a name ends where the table's name ends in
        // text; in an attribute, a legacy name followed by "=" is no
        // reference.
        EXPECT_EQ(decode_character_references(written + "z", in_text), expected + "z") << name;
        EXPECT_EQ(decode_character_references(written + "=", in_attribute),
                  name.ends_with(';') && gbk_holds ? expected + "=" : written + "=")
            << name;
    }
    EXPECT_EQ(entries, 2231);
    // Most of the table is Latin, Greek and mathematics; GBK holds a good part.
    EXPECT_GT(held, 300);
}

TEST(DecodeCharacterReferences, DecodesToUtf8WhatGbkCannotHold) {
    // Texts here are UTF-8.
    const std::vector<Case> cases = {
        {"named", "&copy; 2026", in_text, "\u00A9 2026"},
        {"legacy name without ';' in text", "&copy2026", in_text, "\u00A92026"},
        {"legacy name before '=' in an attribute", "?a=1&copy=2", in_attribute, "?a=1&copy=2"},
        {"no-break space stays one", "a&nbsp;b", in_text, "a\u00A0b"},
        {"two characters", "&NotEqualTilde;", in_text, "\u2242\u0338"},
        {"beyond the basic plane", "&#x1F600;", in_text, "\U0001F600"},
        {"zero", "&#0;", in_text, "\uFFFD"},
        {"C1 range as windows-1252", "&#128;", in_text, "\u20AC"},
        {"no reference", "a & b &unknown;", in_text, "a & b &unknown;"},
        {"UTF-8 around it", "中&amp;文", in_text, "中&文"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_character_references_utf8(c.input.view(), c.place), c.expected.str())
            << c.name;
    }
}

TEST(DecodeCharacterReferences, DecodesEveryNameOfTheStandardTableToUtf8) {
    std::ifstream table(HTML5_REFERENCES_FILE);
    ASSERT_TRUE(table) << HTML5_REFERENCES_FILE;
    std::string name;
    std::string hex;
    while (table >> name >> hex) {
        const std::u16string characters = units_from_hex(hex);
        std::string expected;
        icu::UnicodeString(false, characters.data(), static_cast<int32_t>(characters.size()))
            .toUTF8String(expected);
        EXPECT_EQ(decode_character_references_utf8("&" + name, in_text), expected) << name;
    }
}

}  // namespace
