// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/templates/template_test_support.h"

namespace {

struct RenderCase {
    const char* name;
    const char* source;
    const char* expected;
};

void expect_renders(const std::vector<RenderCase>& cases, const TemplateValues& values) {
    for (const RenderCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parsed(row.source).render(values), row.expected) << row.source;
    }
}

TEST(TemplateRender, EveryValue) {
    expect_renders(
        {
            {"keywords after the filters", "q={{ .Keywords }}", "q=the wire"},
            {"keywords as typed", "{{ .Query.Keywords }}", "The Wire!"},
            {"a text setting", "{{ .Config.sort }}", "size"},
            {"a setting name with a hyphen", "{{ .Config.sort-by }}", "seeders"},
            {"a setting name starting with a digit", "{{ .Config.2fa }}", "123456"},
            {"a ticked checkbox reads as .True", "{{ .Config.ticked }}", "True"},
            {"an unticked checkbox reads as .False", "[{{ .Config.unticked }}]", "[]"},
            {"a setting the values lack is empty", "[{{ .Config.nothing }}]", "[]"},
            {"a field of the row", "{{ .Result.title }}/{{ .Result.id }}", "A Title/42"},
            {"a field the row lacks is empty", "[{{ .Result.size }}]", "[]"},
            {"the year", "{{ .Today.Year }}", "2026"},
            {".True holds True", "{{ .True }}", "True"},
            {".False holds nothing", "[{{ .False }}]", "[]"},
            {"the page, from 1", "{{ .Query.Page }}", "3"},
            {"the offset", "{{ .Query.Offset }}", "200"},
            {"the limit", "{{ .Query.Limit }}", "100"},
            {"the categories print as Go prints a slice", "{{ .Categories }}", "[101 202]"},
            {"text around and between actions", "a{{ .Keywords }}b{{ .Config.sort }}c",
             "athe wirebsizec"},
        },
        sample_values());
}

TEST(TemplateRender, KeywordsAsTypedDefaultToTheFilteredOnes) {
    TemplateValues values = sample_values();
    values.query_keywords.reset();
    EXPECT_EQ(parsed("{{ .Query.Keywords }}").render(values), "the wire");
}

// Go's truth: the empty text and nothing are false, any other text is true;
// a checkbox is its own truth.
TEST(TemplateRender, IfElse) {
    expect_renders(
        {
            {"a non-empty text is true", "{{ if .Keywords }}search{{ else }}latest{{ end }}",
             "search"},
            {"an empty text is false", "{{ if .Config.empty }}a{{ else }}b{{ end }}", "b"},
            {"a missing value is false", "{{ if .Result.size }}a{{ else }}b{{ end }}", "b"},
            {"the text \"false\" is true", "{{ if .Config.text-false }}a{{ else }}b{{ end }}", "a"},
            {"a ticked checkbox is true", "{{ if .Config.ticked }}a{{ else }}b{{ end }}", "a"},
            {"an unticked checkbox is false", "{{ if .Config.unticked }}a{{ else }}b{{ end }}",
             "b"},
            {".True is true and .False false", "{{ if .True }}t{{ end }}{{ if .False }}f{{ end }}",
             "t"},
            {"zero is false, other numbers true",
             "{{ if 0 }}a{{ end }}{{ if .Query.Page }}b{{ end }}", "b"},
            {"if without else renders nothing when false", "<{{ if .Config.empty }}x{{ end }}>",
             "<>"},
            {"else if takes the first true branch",
             "{{ if .Config.empty }}1{{ else if .Result.size }}2{{ else if .Config.sort }}3"
             "{{ else }}4{{ end }}",
             "3"},
            {"else after else ifs when none is true",
             "{{ if .Config.empty }}1{{ else if .False }}2{{ else }}4{{ end }}", "4"},
            {"nested in both branches",
             "{{ if .Keywords }}{{ if .Config.empty }}a{{ else }}{{ if .True }}b{{ else }}c"
             "{{ end }}{{ end }}{{ else }}{{ if .True }}d{{ end }}{{ end }}",
             "b"},
            {"a branch over several lines",
             "{{ if .Keywords }}\nsearch/{{ .Keywords }}\n{{ else }}\nlatest\n{{ end }}",
             "\nsearch/the wire\n"},
        },
        sample_values());
}

TEST(TemplateRender, RangeOverCategories) {
    const char* source = "{{ range .Categories }}&cat{{ . }}=1{{ end }}";
    const char* with_else = "{{ range .Categories }}[{{ . }}]{{ else }}all{{ end }}";
    struct Row {
        std::vector<std::string> categories;
        const char* expected;
        const char* expected_with_else;
    };
    for (const Row& row :
         {Row{{}, "", "all"}, Row{{"101"}, "&cat101=1", "[101]"},
          Row{{"101", "202", "303"}, "&cat101=1&cat202=1&cat303=1", "[101][202][303]"}}) {
        SCOPED_TRACE(row.categories.size());
        TemplateValues values = sample_values();
        values.categories = row.categories;
        EXPECT_EQ(parsed(source).render(values), row.expected);
        EXPECT_EQ(parsed(with_else).render(values), row.expected_with_else);
    }
}

TEST(TemplateRender, RangeBodyTestsTheCategory) {
    TemplateValues values = sample_values();
    EXPECT_EQ(parsed("{{ range .Categories }}{{ if eq . \"202\" }}<{{ . }}>{{ else }}{{ . }}"
                     "{{ end }}{{ end }}")
                  .render(values),
              "101<202>");
}

// Each row states the meaning Go's documentation gives the function.
TEST(TemplateRender, FunctionsMeanWhatGoSays) {
    expect_renders(
        {
            {"and gives its first false argument", "{{ and 1 0 \"x\" }}", "0"},
            {"and gives its last argument when all are true", "{{ and \"a\" .Keywords 7 }}", "7"},
            {"and of an empty setting gives that empty text", "[{{ and .Keywords .Config.empty }}]",
             "[]"},
            {"or gives its first true argument", "{{ or .Config.empty .Keywords \"x\" }}",
             "the wire"},
            {"or gives its last argument when none is true", "{{ or .Config.empty 0 }}", "0"},
            {"and of one argument is that argument", "{{ and .Config.sort }}", "size"},
            {"or picks between two settings", "{{ or .Config.nothing .Config.sort }}", "size"},
            {"eq of two equal texts is true", "{{ eq .Config.sort \"size\" }}", "true"},
            {"eq of two different texts is false", "{{ eq .Config.sort \"name\" }}", "false"},
            {"eq with several arguments: equal to any", "{{ eq .Config.sort \"a\" \"size\" }}",
             "true"},
            {"eq with several arguments: equal to none", "{{ eq .Config.sort \"a\" \"b\" \"c\" }}",
             "false"},
            {"eq of two numbers", "{{ eq .Query.Page 3 }}", "true"},
            {"eq of a text and a number compares texts", "{{ eq .Result.id 42 }}", "true"},
            {"eq of an unticked box and .False", "{{ eq .Config.unticked .False }}", "true"},
            {"eq of a ticked box and .True", "{{ eq .Config.ticked .True }}", "true"},
            {"ne of equal texts is false", "{{ ne .Config.sort \"size\" }}", "false"},
            {"ne of different texts is true", "{{ ne .Config.sort \"name\" }}", "true"},
            {"not of a text is false", "{{ not .Keywords }}", "false"},
            {"not of an empty text is true", "{{ not .Config.empty }}", "true"},
            {"join puts the separator between categories", "{{ join .Categories \",\" }}",
             "101,202"},
            {"join's separator may be a value", "{{ join .Categories .Config.sort }}",
             "101size202"},
            {"a parenthesised call as an argument",
             "{{ if or (eq .Config.sort \"1\") .True }}y{{ else }}n{{ end }}", "y"},
            {"calls nested in calls",
             "{{ if or (eq .Result.id \"movie\") (or (eq .Result.id \"tv\") (eq .Result.id "
             "\"42\")) }}2 GB{{ else }}512 MB{{ end }}",
             "2 GB"},
            {"a parenthesised value alone", "{{ if or (.Config.empty) (.Keywords) }}y{{ end }}",
             "y"},
            {"and of two conditions, one false",
             "{{ if and (.Keywords) (eq .Config.sort \"name\") }}y{{ else }}n{{ end }}", "n"},
        },
        sample_values());
}

TEST(TemplateRender, JoinOfNoneAndOneCategory) {
    TemplateValues values = sample_values();
    values.categories = {};
    EXPECT_EQ(parsed("[{{ join .Categories \",\" }}]").render(values), "[]");
    values.categories = {"7"};
    EXPECT_EQ(parsed("[{{ join .Categories \",\" }}]").render(values), "[7]");
}

// Patterns and replacements are .NET's, as the definition format writes them;
// the pattern is compiled when the template is parsed.
TEST(TemplateRender, ReReplaceInDotnetDialect) {
    expect_renders(
        {
            {"a pattern as the format's documentation writes one",
             "{{ re_replace .Keywords \"[^a-zA-Z0-9]+\" \"*\" }}", "the*wire"},
            {"a regular expression escape in a literal",
             "{{ re_replace .Keywords \"\\s+\" \"-\" }}", "the-wire"},
            {"a doubled backslash is one", "{{ re_replace .Keywords \"\\\\s\" \"_\" }}",
             "the_wire"},
            {"$1 and $2 name the groups", "{{ re_replace .Keywords \"(\\w+) (\\w+)\" \"$2 $1\" }}",
             "wire the"},
            {"${name} names a named group",
             "{{ re_replace .Keywords \"(?<first>\\w+) .*\" \"[${first}]\" }}", "[the]"},
            {"$$ is a dollar", "{{ re_replace .Keywords \"the\" \"$$\" }}", "$ wire"},
            {"an inline option", "{{ re_replace .Keywords \"(?i)WIRE\" \"x\" }}", "the x"},
            {"every match is replaced", "{{ re_replace .Keywords \"e\" \"E\" }}", "thE wirE"},
            {"no match leaves the subject", "{{ re_replace .Keywords \"z+\" \"-\" }}", "the wire"},
            {"a raw-string pattern", "{{ re_replace .Keywords `^(\\w)\\w*` \"$1\" }}", "t wire"},
            {"a replacement from the values", "{{ re_replace .Keywords \" \" .Config.sort }}",
             "thesizewire"},
            {"a number as the subject", "{{ re_replace .Today.Year \"^20\" \"\" }}", "26"},
            {"a call as an argument",
             "{{ if eq (re_replace .Keywords \" \" \"\") \"thewire\" }}y{{ else }}n{{ end }}", "y"},
            {"in a range", "{{ range .Categories }}{{ re_replace . \"0\" \"o\" }};{{ end }}",
             "1o1;2o2;"},
        },
        sample_values());
}

TEST(TemplateRender, Literals) {
    expect_renders(
        {
            {"Go's single-letter escapes", "{{ \"a\\tb\\nc\\\\d\\\"e\" }}", "a\tb\nc\\d\"e"},
            {"octal and hexadecimal bytes", "{{ \"\\101\\x42\" }}", "AB"},
            {"\\u and \\U escapes as UTF-8", "{{ \"\\u00e9\\U0001F600\" }}", "é\xF0\x9F\x98\x80"},
            {"an escape Go lacks is kept as written", "{{ \"\\d+\\s\\.\" }}", "\\d+\\s\\."},
            {"a malformed \\x is kept as written", "{{ \"\\x4g\" }}", "\\x4g"},
            {"a surrogate \\u is kept as written", "{{ \"\\ud800\" }}", "\\ud800"},
            {"closing braces inside a literal", "{{ \"}}\" }}", "}}"},
            {"a raw string keeps backslashes", "{{ `a\\nb\"c` }}", "a\\nb\"c"},
            {"a raw string spans lines without carriage returns", "{{ `a\r\nb` }}", "a\nb"},
            {"a whole number", "{{ 42 }}", "42"},
            {"a negative number", "{{ -7 }}", "-7"},
            {"a signed positive number", "{{ +7 }}", "7"},
            {"true and false", "{{ true }} {{ false }}", "true false"},
            {"UTF-8 text passes through", "搜索 {{ \"種子\" }}", "搜索 種子"},
        },
        sample_values());
}

TEST(TemplateRender, TrimMarkersAndComments) {
    expect_renders(
        {
            {"both sides", "a \n\t{{- .Keywords -}} \r\n b", "athe wireb"},
            {"left only", "a  {{- .Keywords }}  b", "athe wire  b"},
            {"right only", "a  {{ .Keywords -}}  b", "a  the wireb"},
            {"a minus without a space is a number", "x {{-3}} y", "x -3 y"},
            {"around blocks", "{{ if .Keywords -}}\n  search\n{{- else -}}\n  latest\n{{- end }}",
             "search"},
            {"a trim marker reaches only the text beside it",
             "a {{ .Config.empty -}}{{ .Config.empty }} b", "a  b"},
            {"a trim marker reaches no further back than a comment",
             "x  {{/* note */}}{{- .Keywords }}", "x  the wire"},
            {"a comment renders nothing", "a{{/* note */}}b", "ab"},
            {"a comment over several lines", "a{{/* one\ntwo }} */}}b", "ab"},
            {"a comment with trim markers", "a  {{- /* note */ -}}  b", "ab"},
        },
        sample_values());
}

// A parsed template is a value: it renders again with other values, and a
// copy outlives the original.
TEST(TemplateRender, RendersAgainAndOutlivesItsOriginal) {
    std::optional<Template> kept;
    TemplateValues values = sample_values();
    {
        const Template paths =
            parsed("{{ if .Keywords }}search/{{ .Keywords }}{{ else }}latest{{ end }}");
        EXPECT_EQ(paths.render(values), "search/the wire");
        kept = paths;
    }
    values.keywords.clear();
    EXPECT_EQ(kept->render(values), "latest");
}

TEST(TemplateRender, WhatATemplateReads) {
    struct Row {
        const char* source;
        bool paging;
        std::vector<std::string> results;
        bool plain;
    };
    const std::vector<Row> rows = {
        {"browse.php", false, {}, true},
        {"a }} b", false, {}, true},
        {"{{ .Keywords }}", false, {}, false},
        {"a{{/* note */}}", false, {}, false},
        {"?page={{ .Query.Page }}", true, {}, false},
        {"{{ if .Keywords }}{{ .Query.Offset }}{{ end }}", true, {}, false},
        {"{{ if .False }}{{ .Query.Limit }}{{ end }}", true, {}, false},
        {"{{ .Result.id }}/{{ .Result.title }}/{{ .Result.id }}", false, {"id", "title"}, false},
        {"{{ if eq .Result.cat \"tv\" }}{{ .Result.size }}{{ else }}{{ .Result.cat }}{{ end }}",
         false,
         {"cat", "size"},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        const Template parsed_template = parsed(row.source);
        EXPECT_EQ(parsed_template.reads_paging(), row.paging);
        EXPECT_EQ(parsed_template.results_read(), row.results);
        EXPECT_EQ(parsed_template.is_plain_text(), row.plain);
        if (row.plain) {
            EXPECT_EQ(parsed_template.render(sample_values()), row.source);
        }
    }
}

}  // namespace
