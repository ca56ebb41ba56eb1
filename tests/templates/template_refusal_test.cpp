// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "search/templates/template.h"

namespace {

struct RefusalCase {
    const char* name;
    const char* source;
    const char* construct;
    int line;
    const char* reason;
};

void expect_refusals(const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& row : cases) {
        SCOPED_TRACE(row.name);
        const auto result = Template::parse(row.source);
        const auto* refusal = std::get_if<TemplateRefusal>(&result);
        ASSERT_NE(refusal, nullptr) << row.source;
        EXPECT_EQ(refusal->construct, row.construct);
        EXPECT_EQ(refusal->line, row.line);
        EXPECT_EQ(refusal->reason, row.reason);
    }
}

TEST(TemplateRefusal, ConstructsGoHasAndWeDoNot) {
    expect_refusals({
        {"with", "a\nb\n{{ with .Keywords }}x{{ end }}", "{{ with .Keywords }}", 3,
         "uses \"with\", which is not supported"},
        {"another function", "{{ printf \"%s\" .Keywords }}", "{{ printf \"%s\" .Keywords }}", 1,
         "uses \"printf\", which is not supported"},
        {"a function in an argument", "{{ eq (len .Keywords) 0 }}", "{{ eq (len .Keywords) 0 }}", 1,
         "uses \"len\", which is not supported"},
        {"a pipeline", "{{ .Keywords | urlquery }}", "{{ .Keywords | urlquery }}", 1,
         "uses \"|\", which is not supported"},
        {"a variable", "{{ $x := .Keywords }}", "{{ $x := .Keywords }}", 1,
         "uses \"$x\", which is not supported"},
        {"the root variable", "{{ $.Keywords }}", "{{ $.Keywords }}", 1,
         "uses \"$\", which is not supported"},
        {"template", "{{ template \"x\" }}", "{{ template \"x\" }}", 1,
         "uses \"template\", which is not supported"},
        {"block", "{{ block \"x\" .Keywords }}{{ end }}", "{{ block \"x\" .Keywords }}", 1,
         "uses \"block\", which is not supported"},
        {"define", "{{ define \"x\" }}y{{ end }}", "{{ define \"x\" }}", 1,
         "uses \"define\", which is not supported"},
        {"break", "{{ range .Categories }}{{ break }}{{ end }}", "{{ break }}", 1,
         "uses \"break\", which is not supported"},
        {"nil", "{{ nil }}", "{{ nil }}", 1, "uses \"nil\", which is not supported"},
        {"a character constant", "{{ 'a' }}", "{{ 'a' }}", 1, "uses \"'\", which is not supported"},
        {"a floating-point number", "{{ 1.5 }}", "{{ 1.5 }}", 1,
         "has the number \"1.5\", which is not a whole decimal number"},
        {"a hexadecimal number", "{{ 0x1F }}", "{{ 0x1F }}", 1,
         "has the number \"0x1F\", which is not a whole decimal number"},
        {"a number too large", "{{ 99999999999999999999 }}", "{{ 99999999999999999999 }}", 1,
         "has the number \"99999999999999999999\", which is too large"},
        {"a field of a parenthesised value", "{{ (.Keywords).Size }}", "{{ (.Keywords).Size }}", 1,
         "reads a field of a parenthesised value, which is not supported"},
        {"else if in a range", "{{ range .Categories }}a{{ else if .Keywords }}b{{ end }}",
         "{{ else if .Keywords }}", 1, "has \"else if\" in a \"range\""},
    });
}

TEST(TemplateRefusal, NamesOutsideOurValues) {
    expect_refusals({
        {"an unknown value", "x{{ .Foo }}", "{{ .Foo }}", 1,
         "reads \".Foo\", which is not one of the values a template can read"},
        {"an unknown query value", "{{ if .Query.Bar }}x{{ end }}", "{{ if .Query.Bar }}", 1,
         "reads \".Query.Bar\", which is not one of the values a template can read"},
        {"a setting without its name", "{{ .Config }}", "{{ .Config }}", 1,
         "reads \".Config\", which is not one of the values a template can read"},
        {"a field of a setting", "{{ .Config.a.b }}", "{{ .Config.a.b }}", 1,
         "reads \".Config.a.b\", which is not one of the values a template can read"},
        {"a field of the keywords", "{{ .Keywords.Length }}", "{{ .Keywords.Length }}", 1,
         "reads \".Keywords.Length\", which is not one of the values a template can read"},
        {"the dot outside range", "{{ . }}", "{{ . }}", 1,
         "reads \".\", which stands for a category only inside \"range\""},
        {"another value inside range", "{{ range .Categories }}{{ .Keywords }}{{ end }}",
         "{{ .Keywords }}", 1,
         "reads \".Keywords\" inside \"range\", where only \".\" (the category) can be read"},
        {"range over something else", "{{ range .Keywords }}x{{ end }}", "{{ range .Keywords }}", 1,
         "ranges over something other than .Categories"},
    });
}

TEST(TemplateRefusal, MalformedActions) {
    expect_refusals({
        {"an action left open", "a {{ .Keywords\nb", "{{ .Keywords", 1, "is not closed by \"}}\""},
        {"an empty action", "{{ }}", "{{ }}", 1, "has nothing in it"},
        {"end without if", "a{{ end }}", "{{ end }}", 1,
         "has \"end\" with no \"if\" or \"range\" open"},
        {"else without if", "{{ else }}", "{{ else }}", 1,
         "has \"else\" with no \"if\" or \"range\" open"},
        {"if without end names the if and its line",
         "x\n{{ if .Keywords }}\n{{ if .True }}a{{ end }}\n", "{{ if .Keywords }}", 2,
         "is not closed by \"{{ end }}\""},
        {"a second else", "{{ if .Keywords }}a{{ else }}b{{ else }}c{{ end }}", "{{ else }}", 1,
         "has a second \"else\" for the same block"},
        {"else if after else", "{{ if .Keywords }}a{{ else }}b{{ else if .True }}c{{ end }}",
         "{{ else if .True }}", 1, "has a second \"else\" for the same block"},
        {"if without a condition", "{{ if }}a{{ end }}", "{{ if }}", 1,
         "has \"if\" with no condition"},
        {"else followed by something else", "{{ if .True }}a{{ else .Keywords }}b{{ end }}",
         "{{ else .Keywords }}", 1, "has more after \"else\" than \"if\""},
        {"end followed by more", "{{ if .True }}a{{ end .True }}", "{{ end .True }}", 1,
         "has more after \"end\""},
        {"arguments to a value", "{{ .Keywords \"x\" }}", "{{ .Keywords \"x\" }}", 1,
         "gives arguments to \".Keywords\", which is not a function"},
        {"a call without parentheses as an argument", "{{ or eq .Keywords \"a\" }}",
         "{{ or eq .Keywords \"a\" }}", 1,
         "passes \"eq\" as an argument; a call as an argument goes in parentheses"},
        {"a parenthesis too many",
         "{{ if and (.Keywords) (eq .Config.x .False)) }}x{{ else }}y{{ end }}",
         "{{ if and (.Keywords) (eq .Config.x .False)) }}", 1, "has a \")\" that closes nothing"},
        {"a parenthesis left open", "{{ if and (.Keywords }}x{{ end }}", "{{ if and (.Keywords }}",
         1, "has a \"(\" that is not closed"},
        {"empty parentheses", "{{ and () }}", "{{ and () }}", 1,
         "has an empty command where a value should stand"},
        {"a quoted string left open", "{{ \"abc }}", "{{ \"abc }}", 1,
         "has a quoted string that is not closed on its line"},
        {"a quoted string across lines", "{{ \"a\nb\" }}", "{{ \"a\nb\" }}", 1,
         "has a quoted string that is not closed on its line"},
        {"a raw string left open", "{{ `abc }}", "{{ `abc }}", 1,
         "has a raw string that is not closed by \"`\""},
        {"a comment left open", "{{/* note }}", "{{/* note }}", 1,
         "has a comment that is not closed by \"*/\""},
        {"a comment and more", "{{/* note */ .Keywords }}", "{{/* note */ .Keywords }}", 1,
         "has more than a comment between its \"{{\" and \"}}\""},
    });
}

TEST(TemplateRefusal, ArgumentsGoAndTheFormatRequire) {
    expect_refusals({
        {"and without arguments", "{{ and }}", "{{ and }}", 1,
         "\"and\" needs at least one argument"},
        {"or without arguments", "{{ or }}", "{{ or }}", 1, "\"or\" needs at least one argument"},
        {"eq with one argument", "{{ eq .Keywords }}", "{{ eq .Keywords }}", 1,
         "\"eq\" needs at least two arguments"},
        {"ne with three arguments", "{{ ne .Keywords \"a\" \"b\" }}",
         "{{ ne .Keywords \"a\" \"b\" }}", 1, "\"ne\" needs two arguments"},
        {"not with two arguments", "{{ not .Keywords .True }}", "{{ not .Keywords .True }}", 1,
         "\"not\" needs one argument"},
        {"join of something else", "{{ join .Keywords \",\" }}", "{{ join .Keywords \",\" }}", 1,
         "\"join\" needs .Categories and a separator"},
        {"join without a separator", "{{ join .Categories }}", "{{ join .Categories }}", 1,
         "\"join\" needs .Categories and a separator"},
        {"re_replace without a replacement", "{{ re_replace .Keywords \"a\" }}",
         "{{ re_replace .Keywords \"a\" }}", 1,
         "\"re_replace\" needs a subject, a pattern and a replacement"},
        {"re_replace with a pattern from the values", "{{ re_replace .Keywords .Config.p \"x\" }}",
         "{{ re_replace .Keywords .Config.p \"x\" }}", 1,
         "\"re_replace\" needs its pattern as a quoted string"},
    });
}

// A pattern or replacement the regular expressions cannot take refuses the
// template when it is parsed, with their reason after ours.
TEST(TemplateRefusal, ReReplacePatternsAreCompiledWhenParsed) {
    struct Row {
        const char* source;
        const char* reason_start;
    };
    for (const Row& row : {
             Row{"x\n{{ re_replace .Keywords \"(\" \"x\" }}",
                 "has the pattern \"(\", which cannot be used: "},
             Row{"x\n{{ re_replace .Keywords \"a\" \"$_\" }}",
                 "has the replacement \"$_\", which cannot be used: "},
         }) {
        SCOPED_TRACE(row.source);
        const auto result = Template::parse(row.source);
        const auto* refusal = std::get_if<TemplateRefusal>(&result);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->line, 2);
        EXPECT_TRUE(refusal->reason.starts_with(row.reason_start)) << refusal->reason;
        EXPECT_GT(refusal->reason.size(), std::string_view(row.reason_start).size());
    }
}

// The line is the one the action's "{{" stands on, counting the lines that
// texts, comments, raw strings and actions before it span.
TEST(TemplateRefusal, LineOfTheConstruct) {
    expect_refusals({
        {"after text lines", "a\nb\nc\n{{ with .True }}{{ end }}", "{{ with .True }}", 4,
         "uses \"with\", which is not supported"},
        {"after a comment over lines", "{{/* a\nb\nc */}}{{ with .True }}{{ end }}",
         "{{ with .True }}", 3, "uses \"with\", which is not supported"},
        {"after a raw string over lines", "{{ `a\nb` }}\n{{ with .True }}{{ end }}",
         "{{ with .True }}", 3, "uses \"with\", which is not supported"},
        {"inside an action over lines", "x\n{{ if\n  .Keywords\n  .True }}{{ end }}",
         "{{ if\n  .Keywords\n  .True }}", 2,
         "gives arguments to \".Keywords\", which is not a function"},
        {"after trimmed text", "a\n\n{{- .Keywords -}}\n\n{{ with .True }}{{ end }}",
         "{{ with .True }}", 5, "uses \"with\", which is not supported"},
    });
}

}  // namespace
