// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "search/templates/template_limits.h"
#include "tests/templates/template_test_support.h"

namespace {

using template_limits::max_block_depth;
using template_limits::max_call_depth;
using template_limits::max_rendered_size;
using template_limits::max_source_size;

[[nodiscard]] std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

[[nodiscard]] std::string nested_ifs(int depth) {
    return repeated("{{ if .True }}", static_cast<std::size_t>(depth)) + "deep" +
           repeated("{{ end }}", static_cast<std::size_t>(depth));
}

[[nodiscard]] std::string nested_parentheses(int depth) {
    return "{{ " + repeated("(", static_cast<std::size_t>(depth)) + ".Keywords" +
           repeated(")", static_cast<std::size_t>(depth)) + " }}";
}

[[nodiscard]] const TemplateRefusal* refusal_of(const std::variant<Template, TemplateRefusal>& r) {
    return std::get_if<TemplateRefusal>(&r);
}

TEST(TemplateBounds, SourceSize) {
    const std::string longest(max_source_size, 'a');
    EXPECT_EQ(parsed(longest).render({}), longest);

    const auto too_long = Template::parse(longest + "a");
    const auto* refusal = refusal_of(too_long);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->line, 1);
    EXPECT_EQ(refusal->reason, "is 65537 bytes long, more than the 65536 a template may be");
    // The refusal quotes the start, not the whole.
    EXPECT_EQ(refusal->construct, std::string(template_limits::max_quoted_size, 'a') + "…");
}

TEST(TemplateBounds, BlockDepth) {
    EXPECT_EQ(parsed(nested_ifs(max_block_depth)).render(sample_values()), "deep");

    const auto too_deep = Template::parse(nested_ifs(max_block_depth + 1));
    const auto* refusal = refusal_of(too_deep);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->construct, "{{ if .True }}");
    EXPECT_EQ(refusal->reason, "opens more than 32 \"if\" and \"range\" blocks inside one another");

    // Thousands of levels are refused as quickly, without recursing into them.
    EXPECT_NE(refusal_of(Template::parse(nested_ifs(20000))), nullptr);
}

TEST(TemplateBounds, ElseIfChainsAreNotNesting) {
    std::string chain = "{{ if .False }}0";
    for (int i = 1; i <= 500; ++i)
        chain += "{{ else if eq .Query.Page " + std::to_string(i) + " }}" + std::to_string(i);
    chain += "{{ end }}";
    EXPECT_EQ(parsed(chain).render(sample_values()), "3");
}

TEST(TemplateBounds, CallDepth) {
    EXPECT_EQ(parsed(nested_parentheses(max_call_depth)).render(sample_values()), "the wire");

    const auto too_deep = Template::parse(nested_parentheses(max_call_depth + 1));
    const auto* refusal = refusal_of(too_deep);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->reason, "nests more than 32 parentheses inside one another");
    // A refusal quotes a long construct only in part.
    EXPECT_EQ(refusal->construct.size(),
              template_limits::max_quoted_size + std::string("…").size());

    EXPECT_NE(refusal_of(Template::parse(nested_parentheses(20000))), nullptr);
}

// Rendering never fails, and never grows past the bound: a range over many
// categories stops there, on a character's boundary.
TEST(TemplateBounds, RenderedSize) {
    TemplateValues values = sample_values();
    values.categories.assign(100000, std::string(100, 'c'));
    const std::string ranged =
        parsed("{{ range .Categories }}é{{ . }}{{ end }}tail").render(values);
    EXPECT_LE(ranged.size(), max_rendered_size);
    EXPECT_GT(ranged.size(), max_rendered_size - 4);
    EXPECT_EQ(ranged.find("tail"), std::string::npos);
    EXPECT_NE(static_cast<unsigned char>(ranged.back()) & 0xC0, 0x80u);

    const std::string joined = parsed("{{ join .Categories \"é\" }}").render(values);
    EXPECT_LE(joined.size(), max_rendered_size);
    EXPECT_GT(joined.size(), max_rendered_size - 4);

    values.keywords = std::string(max_rendered_size + 10, 'k');
    const std::string twice = parsed("{{ .Keywords }}{{ .Keywords }}").render(values);
    EXPECT_EQ(twice.size(), max_rendered_size);
}

// A replacement that names the match many times could multiply its
// subject; one whose result could pass the bound leaves the subject as it
// was, and a chain of them stays within the bound.
TEST(TemplateBounds, ReplacementsThatMultiply) {
    TemplateValues values = sample_values();
    values.keywords = std::string(2000, 'a');
    const std::string many_groups = repeated("$0", 600);
    EXPECT_EQ(parsed("{{ re_replace .Keywords \"a\" \"" + many_groups + "\" }}").render(values),
              values.keywords);

    values.keywords = "ab";
    const std::string eight = repeated("$0", 8);
    std::string chain = ".Keywords";
    for (int i = 0; i < 12; ++i) {
        chain.insert(0, "(re_replace ");
        chain += " \".\" \"";
        chain += eight;
        chain += "\")";
    }
    const std::string rendered = parsed("{{ " + chain + " }}").render(values);
    EXPECT_LE(rendered.size(), max_rendered_size);
    EXPECT_EQ(rendered.size() % 2, 0U);
    EXPECT_EQ(rendered.substr(0, 4), "aaaa");
}

// A pattern written to backtrack without end makes the engine give up at its
// limits; the subject is left as it was.
TEST(TemplateBounds, ReplacementsThatBacktrack) {
    TemplateValues values = sample_values();
    values.keywords = std::string(40, 'a') + "!";
    EXPECT_EQ(parsed("{{ re_replace .Keywords \"^(a+)+$\" \"x\" }}").render(values),
              values.keywords);
}

}  // namespace
