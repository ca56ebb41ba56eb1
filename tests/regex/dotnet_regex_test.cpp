// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regex/dotnet_regex.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "regex/unicode_blocks.h"

namespace {

DotnetRegex compiled(std::string_view pattern) {
    auto regex = DotnetRegex::compile(pattern);
    if (auto* refusal = std::get_if<std::string>(&regex)) {
        ADD_FAILURE() << pattern << ": " << *refusal;
        return std::get<DotnetRegex>(DotnetRegex::compile("(?!)"));
    }
    return std::get<DotnetRegex>(std::move(regex));
}

std::string refusal_of(std::string_view pattern) {
    auto regex = DotnetRegex::compile(pattern);
    if (auto* refusal = std::get_if<std::string>(&regex)) return *refusal;
    return "(compiled)";
}

std::string utf8(char32_t code_point) {
    std::string out;
    icu::UnicodeString(static_cast<UChar32>(code_point)).toUTF8String(out);
    return out;
}

struct ReplaceCase {
    const char* name;
    const char* pattern;
    const char* subject;
    const char* replacement;
    const char* expected;
};

// What .NET's Regex.Replace gives, by the meanings its documentation states
// for patterns and for substitutions.
const ReplaceCase replace_cases[] = {
    {"format's own example", R"((\d{2})x(\d{2}))", "12x45", "S$1E$2", "S12E45"},
    {"groups swapped", R"((\w+)\s(\w+))", "one two", "$2 $1", "two one"},
    {"braces end the number", R"((\w+)\s(\w+))", "one two", "${2}1", "two1"},
    {"named group", R"((?<word>\w+))", "abc", "[${word}]", "[abc]"},
    {"named group, quotes", R"((?'word'\w+))", "abc", "[${word}]", "[abc]"},
    {"$0 is the match", R"(\d+)", "a12b", "<$0>", "a<12>b"},
    {"$& is the match", R"(\d+)", "a12b", "<$&>", "a<12>b"},
    {"$$ is one dollar", R"(\d)", "a1", "$$", "a$"},
    {"number of no group is text", R"((\d))", "a1", "$2", "a$2"},
    {"all the digits name the group", R"((\d))", "a1", "$10", "a$10"},
    {"name of no group is text", R"((\d))", "a1", "${x}", "a${x}"},
    {"a lone dollar is text", R"(\d)", "a1", "$ $x", "a$ $x"},
    {"unnamed groups are numbered first", R"((?<x>a)(b))", "ab", "$1$2", "ba"},
    {"named group by its .NET number", R"((?<x>a)(b))", "ab", "${2}", "a"},
    {"group that took no part is empty", R"(a|(b))", "ab", "[$1]", "[][b]"},
    {"every empty match too", "x*", "abc", "-", "-a-b-c-"},
    {"case matters by default", "a", "aA", "x", "xA"},
    {"dot stops at a line feed", ".", "a\nb", "x", "x\nx"},
    {"(?s) lets dot cross it", "(?s).+", "a\nb", "x", "x"},
    {"dollar before a final line feed", "$", "a\n", "!", "a!\n!"},
    {"(?m) caret after every line feed", "(?m)^", "a\nb\n", ">", ">a\n>b\n>"},
    {"(?i) for the rest", "(?i)a(?-i)b", "AbAB", "x", "xAB"},
    {"(?i:...) for its group only", "(?i:a)b", "ABAb", "x", "ABx"},
    {"(?x) comment holds no group", "(?x) a  b  # not a group (\n", "ab", "[$1]", "[$1]"},
    {"(?n) leaves unnamed groups out", "(?n)(a)(?<k>b)", "ab", "$1|${k}", "b|b"},
    {"back-reference by .NET number", R"((?<x>a)(b)\1)", "abb aba", "X", "X aba"},
    {"back-reference by name", R"((?<x>a)\k<x>)", "aa b", "X", "X b"},
    {"\\u escape", R"(\u00e9)", "café", "e", "cafe"},
    {"\\x escape", R"(\x41)", "BAB", "a", "BaB"},
    {"\\w reaches past ASCII", R"(\w+)", "日本 語", "<$0>", "<日本> <語>"},
    {"general category", R"(\p{Lu}+)", "abCDé", "_", "ab_é"},
    {"block", R"(\p{IsCyrillic}+)", "abc Привет", "X", "abc X"},
    {"block inside a class", R"([\p{IsBasicLatin}]+)", "Привет abc", "X", "ПриветX"},
    {"negated block", R"(\P{IsBasicLatin}+)", "Привет abc", "X", "X abc"},
    {"negated block inside a class", R"([\P{IsBasicLatin}]+)", "Привет abc", "X", "X abc"},
    {"CJK block", R"(\p{IsCJKUnifiedIdeographs}+)", "abc中文def", "X", "abcXdef"},
    {"character outside the basic plane", R"(\P{IsBasicLatin})", "a😀b", "X", "aXb"},
    {"subject that is no UTF-8", "b",
     "a\xff"
     "b",
     "c",
     "a\xEF\xBF\xBD"
     "c"},
};

TEST(DotnetRegex, ReplacesAsDotnetDoes) {
    for (const ReplaceCase& c : replace_cases) {
        const DotnetRegex regex = compiled(c.pattern);
        EXPECT_EQ(regex.replace(c.subject, c.replacement), std::optional<std::string>(c.expected))
            << c.name;
    }
}

TEST(DotnetRegex, TranslatedReplacementServesManySubjects) {
    const DotnetRegex regex = compiled(R"((\d+)-(\d+))");
    auto replacement = regex.translate_replacement("$2-$1");
    ASSERT_TRUE(std::holds_alternative<DotnetRegex::Replacement>(replacement));
    const auto& ready = std::get<DotnetRegex::Replacement>(replacement);
    EXPECT_EQ(regex.replace("1-2", ready), "2-1");
    EXPECT_EQ(regex.replace("x 30-40 y", ready), "x 40-30 y");
}

TEST(DotnetRegex, ReplacementsWithoutPcre2FormAreRefused) {
    const DotnetRegex regex = compiled("b");
    for (const char* replacement : {"$`", "$'", "$+", "$_"}) {
        const auto translated = regex.translate_replacement(replacement);
        ASSERT_TRUE(std::holds_alternative<std::string>(translated)) << replacement;
        EXPECT_NE(std::get<std::string>(translated).find(replacement), std::string::npos);
        EXPECT_EQ(regex.replace("abc", replacement), std::nullopt) << replacement;
    }
}

TEST(DotnetRegex, FirstMatchGivesGroupsInDotnetOrder) {
    struct Case {
        const char* pattern;
        const char* subject;
        std::optional<std::vector<std::string>> expected;
    };
    const Case cases[] = {
        {"Uploaded (.+?),", "Uploaded 09-14 02:31, Size 282.88 MiB, ULed by",
         std::vector<std::string>{"Uploaded 09-14 02:31,", "09-14 02:31"}},
        {"(?<x>a)(b)", "zab", std::vector<std::string>{"ab", "b", "a"}},
        {"a(b)?", "a", std::vector<std::string>{"a", ""}},
        {"(\\d)", "a1b2", std::vector<std::string>{"1", "1"}},
        {"x", "abc", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compiled(c.pattern).first_match(c.subject), c.expected) << c.pattern;
    }
    EXPECT_TRUE(compiled("b").found_in("abc"));
    EXPECT_FALSE(compiled("B").found_in("abc"));
}

// The ranges .NET's documentation gives for its named blocks; ours come from
// ICU's block data.
TEST(DotnetRegex, BlocksCoverTheirRangesExactly) {
    struct Block {
        const char* name;
        char32_t first;
        char32_t last;
    };
    const Block blocks[] = {
        {"IsBasicLatin", 0x0000, 0x007F},
        {"IsLatin-1Supplement", 0x0080, 0x00FF},
        {"IsGreek", 0x0370, 0x03FF},
        {"IsGreekandCoptic", 0x0370, 0x03FF},
        {"IsCyrillic", 0x0400, 0x04FF},
        {"IsCombiningMarksforSymbols", 0x20D0, 0x20FF},
        {"IsCJKUnifiedIdeographs", 0x4E00, 0x9FFF},
        {"IsPrivateUse", 0xE000, 0xF8FF},
        {"IsHalfwidthandFullwidthForms", 0xFF00, 0xFFEF},
    };
    for (const Block& block : blocks) {
        const DotnetRegex inside = compiled("^\\p{" + std::string(block.name) + "}$");
        const DotnetRegex outside = compiled("^\\P{" + std::string(block.name) + "}$");
        EXPECT_TRUE(inside.found_in(utf8(block.first))) << block.name;
        EXPECT_TRUE(inside.found_in(utf8(block.last))) << block.name;
        EXPECT_FALSE(outside.found_in(utf8(block.last))) << block.name;
        // Below the private use area lie the surrogates, which no UTF-8 holds.
        if (block.first > 0 && block.first != 0xE000) {
            EXPECT_FALSE(inside.found_in(utf8(block.first - 1))) << block.name;
            EXPECT_TRUE(outside.found_in(utf8(block.first - 1))) << block.name;
        }
        EXPECT_FALSE(inside.found_in(utf8(block.last + 1))) << block.name;
    }
    EXPECT_EQ(unicode_block_ranges("Cyrillic"), "\\x{400}-\\x{4FF}");
    EXPECT_EQ(unicode_block_ranges("NoSuchBlock"), std::nullopt);
    EXPECT_EQ(unicode_block_ranges("Cyrillic:]"), std::nullopt);
}

TEST(DotnetRegex, RefusesWhatHasNoPcre2FormAndSaysWhat) {
    struct Case {
        std::string pattern;
        const char* reason;
    };
    const Case cases[] = {
        {"(?<a-b>x)", "balancing group"},
        {"(?<-b>x)", "balancing group"},
        {"(?'a-b'x)", "balancing group"},
        {"[a-z-[aeiou]]", "subtraction"},
        {"(?r)a", "RightToLeft"},
        {"(?e)a", "(?e"},
        {"(*UTF)a", "verb"},
        {"(?P<n>a)", "(?P"},
        {"(?|a)", "(?|"},
        {"(?<1>a)", "numbered group"},
        {"(?<x>a)(?<x>b)", "stands twice"},
        {"\\p{IsNoSuchBlock}", "IsNoSuchBlock"},
        {"\\p{Greek}", "\\p{Greek}"},
        {"\\p{IsHighSurrogates}", "IsHighSurrogates"},
        {"(a)\\2", "\\2"},
        {"\\k<3>", "\\k<3>"},
        {"\\q", "\\q"},
        {"\\uZZ", "hexadecimal"},
        {"\\x4", "hexadecimal"},
        {"(?(nogroup)a|b)", "nogroup"},
        {"a(", "missing closing parenthesis"},
        {"(?<=a+)b", "lookbehind"},
        {std::string(20'000, 'a'), "longer than"},
    };
    for (const Case& c : cases) {
        const std::string reason = refusal_of(c.pattern);
        EXPECT_NE(reason.find(c.reason), std::string::npos)
            << c.pattern.substr(0, 40) << " gave: " << reason;
    }
}

// Each "a" can end the inner or the outer repetition, so the failing match
// tries every split of the run before it gives up: 2^40 ways without limits.
TEST(DotnetRegex, CatastrophicBacktrackingGivesUp) {
    const DotnetRegex regex = compiled("(a+)+$");
    const std::string runaway = std::string(40, 'a') + "b";
    EXPECT_EQ(regex.replace(runaway, "x"), std::nullopt);
    EXPECT_EQ(regex.first_match(runaway), std::nullopt);
    EXPECT_EQ(regex.search(runaway).outcome, DotnetRegex::Outcome::gave_up);
    EXPECT_FALSE(regex.found_in(runaway));
    // The same pattern on a short subject runs to its end: no match, the
    // subject unchanged.
    EXPECT_EQ(regex.replace("aab", "x"), "aab");
    EXPECT_EQ(regex.search("aab").outcome, DotnetRegex::Outcome::no_match);
}

}  // namespace
