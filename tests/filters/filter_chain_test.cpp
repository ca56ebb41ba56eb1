// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/filter_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "search/templates/template.h"

namespace {

WrittenFilter filter(std::string name, std::vector<std::string> args = {}, int line = 1) {
    return {std::move(name), std::move(args), line};
}

const TemplateValues no_values;

FilterChain compiled(const std::vector<WrittenFilter>& written_filters) {
    auto chain = FilterChain::compile(written_filters);
    if (auto* refusal = std::get_if<std::string>(&chain)) {
        ADD_FAILURE() << *refusal;
        return std::get<FilterChain>(FilterChain::compile({}));
    }
    return std::get<FilterChain>(std::move(chain));
}

std::string refusal_of(const std::vector<WrittenFilter>& written_filters) {
    auto chain = FilterChain::compile(written_filters);
    if (auto* refusal = std::get_if<std::string>(&chain)) return *refusal;
    return "(compiled)";
}

struct Case {
    const char* name;
    std::vector<WrittenFilter> filters;
    std::string input;
    std::string expected;
};

// The meanings the format's documentation gives each filter; where its own
// example exists, that example is the first row.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"append: the documentation's magnet",
         {filter("append", {"&tr=udp://tracker.coppersurfer.tk:6969"})},
         "magnet:?xt=urn:btih:B21F2A6DB07A8F4F76E2C5E15D28235D356B8D41&dn=I.Am.A.Magnet",
         "magnet:?xt=urn:btih:B21F2A6DB07A8F4F76E2C5E15D28235D356B8D41&dn=I.Am.A.Magnet"
         "&tr=udp://tracker.coppersurfer.tk:6969"},
        {"prepend: the documentation's info-hash",
         {filter("prepend", {"magnet:?xt=urn:btih:"})},
         "B21F2A6DB07A8F4F76E2C5E15D28235D356B8D41",
         "magnet:?xt=urn:btih:B21F2A6DB07A8F4F76E2C5E15D28235D356B8D41"},
        {"tolower: the documentation's title",
         {filter("tolower")},
         "MY MOVIE TITLE 1080P",
         "my movie title 1080p"},
        {"tolower: beyond ASCII", {filter("tolower")}, "ÉCOLE ПРИВЕТ", "école привет"},
        {"toupper: the documentation's title",
         {filter("toupper")},
         "my movie title 1080p",
         "MY MOVIE TITLE 1080P"},
        {"toupper: full case mapping", {filter("toupper")}, "straße", "STRASSE"},
        {"replace: the documentation's date",
         {filter("replace", {"Y-day", "yesterday"})},
         "Y-day 12:27",
         "yesterday 12:27"},
        {"replace: every occurrence", {filter("replace", {"-", "+"})}, "a-b-c", "a+b+c"},
        {"replace: case matters", {filter("replace", {"a", "x"})}, "Aa", "Ax"},
        {"replace: with nothing",
         {filter("replace", {"./pic/noposter.jpg", ""})},
         "./pic/noposter.jpg",
         ""},
        {"split: the documentation's category", {filter("split", {"/", "1"})}, "sub/45/0", "45"},
        {"split: counted from zero", {filter("split", {"/", "0"})}, "sub/45/0", "sub"},
        {"split: past the last piece", {filter("split", {"/", "3"})}, "sub/45/0", ""},
        {"split: empty piece", {filter("split", {"|", "1"})}, "a||b", ""},
        {"trim: the documentation's no-break spaces",
         {filter("trim")},
         "\u00A0This Is My Title\u00A0",
         "This Is My Title"},
        {"trim: every kind of white space", {filter("trim")}, "\t\r\n a b \u3000", "a b"},
        {"trim: the documentation's characters",
         {filter("trim", {"x"})},
         "xxxThis Is My Titlexxx",
         "This Is My Title"},
        {"trim: a set of characters", {filter("trim", {"-=中"})}, "=-中a-b中-=", "a-b"},
        {"trim: characters only at the ends", {filter("trim", {"x"})}, " xax ", " xax "},
        {"regexp: the documentation's date",
         {filter("regexp", {"Uploaded (.+?),"})},
         "Uploaded 09-14 02:31, Size 282.88 MiB, ULed by",
         "09-14 02:31"},
        {"regexp: the documentation's number",
         {filter("regexp", {"(\\d+)"})},
         "Grabs: 123 / 456",
         "123"},
        {"regexp: the documentation's info-hash",
         {filter("regexp", {"([A-F|a-f|0-9]{40})"})},
         "magnet:?xt=urn:btih:dbbde2fc0c299c1d1aa43280b57dafc3fbf0bd39&dn=x",
         "dbbde2fc0c299c1d1aa43280b57dafc3fbf0bd39"},
        {"regexp: a pattern without groups gives its match",
         {filter("regexp", {"\\d+"})},
         "ab12cd",
         "12"},
        {"regexp: nothing matches", {filter("regexp", {"(\\d+)"})}, "none", ""},
        {"regexp: .NET group order", {filter("regexp", {"(?<name>\\w+)=(\\d+)"})}, "id=7", "7"},
        {"re_replace: the documentation's episode",
         {filter("re_replace", {"(\\d{2})x(\\d{2})", "S$1E$2"})},
         "12x45",
         "S12E45"},
        {"re_replace: the documentation's keyword wildcards",
         {filter("re_replace", {"[^a-zA-Z0-9]+", "*"})},
         "spider-man: far from home",
         "spider*man*far*from*home"},
        {"re_replace: inline option",
         {filter("re_replace", {"(?i)\\s*bunny", ""})},
         "Big BUNNY",
         "Big"},
        {"re_replace: block name",
         {filter("re_replace", {"\\p{IsCyrillic}+", "?"})},
         "Фильм 2024",
         "? 2024"},
        {"urldecode: the documentation's address",
         {filter("urldecode")},
         "https://zooqle.com/search?q=preacher+s01e10",
         "https://zooqle.com/search?q=preacher s01e10"},
        {"urldecode: UTF-8 and an encoded plus", {filter("urldecode")}, "%E4%B8%AD%2b1", "中+1"},
        {"urldecode: a percent that starts no escape",
         {filter("urldecode")},
         "100% %zz",
         "100% %zz"},
        {"urldecode: bytes that are no UTF-8", {filter("urldecode")}, "a%FFb", "a\uFFFDb"},
        {"urlencode: the documentation's address",
         {filter("urlencode")},
         "https://zooqle.com/search?q=preacher s01e10",
         "https://zooqle.com/search?q=preacher+s01e10"},
        {"urlencode: what an address cannot hold",
         {filter("urlencode")},
         "中 \"x\" 100%",
         "%E4%B8%AD+%22x%22+100%25"},
        {"htmldecode",
         {filter("htmldecode")},
         "Tom &amp; Jerry &copy; &#x4E2D;&nbsp;",
         "Tom & Jerry \u00A9 \u4E2D\u00A0"},
        {"querystring: the documentation's category",
         {filter("querystring", {"cat"})},
         "browse.php?cat=123",
         "123"},
        {"querystring: among others, before a fragment",
         {filter("querystring", {"cat"})},
         "details.php?id=7&cat=3#top",
         "3"},
        {"querystring: the whole name only",
         {filter("querystring", {"id"})},
         "details.php?tid=1&id=2",
         "2"},
        {"querystring: missing", {filter("querystring", {"cat"})}, "details.php?id=7", ""},
        {"querystring: as written, then the documentation's urldecode",
         {filter("querystring", {"url"}), filter("urldecode")},
         "go.php?url=http%3A%2F%2Fsite%2Ft.torrent",
         "http://site/t.torrent"},
        {"validfilename: the documentation's name",
         {filter("validfilename")},
         "aFile?Name>With<Invalid*Symbols",
         "aFileNameWithInvalidSymbols"},
        {"validfilename: the rest of the refused characters",
         {filter("validfilename")},
         "a/b\\c:d|e\"f\tg",
         "abcdefg"},
        {"diacritics: the documentation's letters",
         {filter("diacritics", {"replace"})},
         "ŠĐĆŽšđčćž",
         "SĐCZsđccz"},
        {"diacritics: accents",
         {filter("diacritics", {"replace"})},
         "Crème Brûlée",
         "Creme Brulee"},
        {"date and debugging filters change nothing",
         {filter("dateparse", {"2006-01-02 15:04:05"}), filter("timeparse", {"2006"}),
          filter("timeago"), filter("reltime"), filter("fuzzytime", {"UK"}),
          filter("strdump", {"date"}), filter("hexdump")},
         "2017-09-18 19:17:24",
         "2017-09-18 19:17:24"},
        {"in order: append, then trim", {filter("append", {" "}), filter("trim")}, "a", "a"},
        {"in order: trim, then append", {filter("trim"), filter("append", {" "})}, "a", "a "},
        {"the documentation's poster",
         {filter("regexp", {"src=\\'(.+?)\\'"}), filter("replace", {"./pic/noposter.jpg", ""})},
         "return overlib('<img src=\\'./pic/noposter.jpg\\'>')",
         ""},
    };
    return table;
}

TEST(FilterChain, EachFilterMeansWhatTheFormatSays) {
    for (const Case& c : cases()) {
        const FilterChain chain = compiled(c.filters);
        EXPECT_EQ(chain.apply(c.input, no_values), c.expected) << c.name;
    }
}

TEST(FilterChain, NoFiltersLeaveTheValue) {
    EXPECT_EQ(compiled({}).apply("as it is", no_values), "as it is");
}

TEST(FilterChain, RefusesWhatItCannotRunNamingFilterAndLine) {
    struct Refusal {
        std::vector<WrittenFilter> filters;
        std::string expected;
    };
    const std::vector<Refusal> refusals = {
        {{filter("foo", {}, 42)}, "line 42: filter \"foo\" is not supported"},
        {{filter("trim", {}, 3), filter("jsonjoinarray", {"$.result", ""}, 4)},
         "line 4: filter \"jsonjoinarray\" is not supported"},
        {{filter("andmatch", {}, 5)},
         "line 5: filter \"andmatch\" is not supported: it filters rows, not values"},
        {{filter("validate", {"a,b"}, 6)},
         "line 6: filter \"validate\" is not supported: the format's documentation does not "
         "define it"},
        {{filter("re_replace", {"(?<a-b>x)", "y"}, 7)},
         "line 7: filter \"re_replace\" has a pattern PCRE2 cannot take: balancing group "
         "\"(?<a-b>\" has no PCRE2 form"},
        {{filter("re_replace", {"a", "$`"}, 8)},
         "line 8: filter \"re_replace\" has a replacement PCRE2 cannot take: \"$`\" has no "
         "PCRE2 form"},
        {{filter("split", {"/", "x"}, 9)},
         "line 9: filter \"split\" needs an index counted from 0, not \"x\""},
        {{filter("split", {"/", "-1"}, 9)},
         "line 9: filter \"split\" needs an index counted from 0, not \"-1\""},
        {{filter("split", {"", "1"}, 10)}, "line 10: filter \"split\" has an empty separator"},
        {{filter("replace", {"", "x"}, 11)},
         "line 11: filter \"replace\" has nothing to replace: its first argument is empty"},
        {{filter("diacritics", {"strip"}, 12)},
         "line 12: filter \"diacritics\" knows only \"replace\", not \"strip\""},
        {{filter("tolower", {"x"}, 13)}, "line 13: filter \"tolower\" takes 0 arguments, not 1"},
        {{filter("append", {}, 14)}, "line 14: filter \"append\" takes 1 argument, not 0"},
        {{filter("trim", {"a", "b"}, 15)}, "line 15: filter \"trim\" takes 0 to 1 argument, not 2"},
        {{filter("append", {std::string(FilterChain::longest_argument + 1, 'a')}, 16)},
         "line 16: filter \"append\" has an argument longer than 4096 bytes"},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(refusal_of(r.filters), r.expected);
    // The engine's own words for a malformed pattern, after the filter and line.
    EXPECT_TRUE(refusal_of({filter("regexp", {"(a"}, 17)})
                    .starts_with("line 17: filter \"regexp\" has a pattern PCRE2 cannot take: "
                                 "missing closing parenthesis"));
}

TEST(FilterChain, ChainLongerThanItsBoundIsRefused) {
    std::vector<WrittenFilter> filters;
    for (int line = 1; line <= static_cast<int>(FilterChain::longest_chain); ++line) {
        filters.push_back(filter("trim", {}, line));
    }
    EXPECT_EQ(compiled(filters).apply(" a ", no_values), "a");
    filters.push_back(filter("trim", {}, 65));
    EXPECT_EQ(refusal_of(filters), "line 65: more than 64 filters in one list");
}

TEST(FilterChain, ValueGrowingPastItsBoundStopsTheChain) {
    // Each replace makes the value four times as long: 512 KiB, then 2 MiB.
    const FilterChain chain =
        compiled({filter("replace", {"a", "aaaa"}, 20), filter("replace", {"a", "aaaa"}, 21),
                  filter("append", {"!"}, 22)});
    const std::string input(std::size_t{1} << 17, 'a');
    const auto result = chain.run(input, no_values);
    ASSERT_TRUE(std::holds_alternative<FilterFailure>(result));
    const auto& failure = std::get<FilterFailure>(result);
    EXPECT_EQ(failure.line, 21);
    EXPECT_EQ(failure.filter, "replace");
    EXPECT_EQ(failure.reason, "the value is longer than 1048576 bytes");
    EXPECT_EQ(chain.apply(input, no_values), "");

    // A value too long to begin with is blamed on the first filter.
    const auto long_input = chain.run(std::string(FilterChain::longest_value + 1, 'b'), no_values);
    ASSERT_TRUE(std::holds_alternative<FilterFailure>(long_input));
    EXPECT_EQ(std::get<FilterFailure>(long_input).line, 20);

    // Within the bound the same chain runs to its end.
    const auto short_result = chain.run("a", no_values);
    ASSERT_TRUE(std::holds_alternative<std::string>(short_result));
    EXPECT_EQ(std::get<std::string>(short_result), std::string(16, 'a') + "!");
}

TEST(FilterChain, RegularExpressionThatGivesUpStopsTheChain) {
    const std::string runaway = std::string(40, 'a') + "b";
    for (const char* name : {"re_replace", "regexp"}) {
        std::vector<std::string> args = {"(a+)+$"};
        if (std::string(name) == "re_replace") args.emplace_back("x");
        const FilterChain chain = compiled({filter("trim", {}, 1), filter(name, args, 2)});
        const auto result = chain.run(runaway, no_values);
        ASSERT_TRUE(std::holds_alternative<FilterFailure>(result)) << name;
        const auto& failure = std::get<FilterFailure>(result);
        EXPECT_EQ(failure.line, 2) << name;
        EXPECT_EQ(failure.filter, name);
        EXPECT_EQ(failure.reason, "the regular expression's engine gave up at its limits");
        // Never a half-filtered value.
        EXPECT_EQ(chain.apply(runaway, no_values), "") << name;
    }
}

// Arguments that are templates are parsed when the chain is compiled and
// rendered for each value, with that value's search and row.
TEST(FilterChain, TemplateArgumentsAreRenderedForEachValue) {
    TemplateValues values;
    values.keywords = "ubuntu";
    values.config = {{"sitelink", "https://a.example/"}, {"prefix", "id"}, {"param", "t"}};
    values.result = {{"title", "Ubuntu 24.04"}};
    struct TemplateCase {
        const char* name;
        std::vector<WrittenFilter> filters;
        std::string input;
        std::string expected;
    };
    const std::vector<TemplateCase> template_cases = {
        {"append", {filter("append", {" {{ .Keywords }}"})}, "x", "x ubuntu"},
        {"prepend",
         {filter("prepend", {"{{ .Config.sitelink }}"})},
         "t.torrent",
         "https://a.example/t.torrent"},
        {"replace",
         {filter("replace", {"{{ .Keywords }}", "[{{ .Keywords }}]"})},
         "a ubuntu b",
         "a [ubuntu] b"},
        {"re_replace replacement",
         {filter("re_replace", {"(\\d+)", "{{ .Config.prefix }}$1"})},
         "n 42",
         "n id42"},
        {"split",
         {filter("split", {"{{ if .Keywords }}-{{ else }}+{{ end }}", "1"})},
         "a-b+c",
         "b+c"},
        {"trim", {filter("trim", {"{{ .Config.prefix }}"})}, "idxdi", "x"},
        {"querystring", {filter("querystring", {"{{ .Config.param }}"})}, "a.php?t=9", "9"},
        {"a row's field", {filter("append", {" ({{ .Result.title }})"})}, "x", "x (Ubuntu 24.04)"},
        {"text alone", {filter("append", {"{{ \"{{\" }}"})}, "x", "x{{"},
    };
    for (const TemplateCase& c : template_cases) {
        EXPECT_EQ(compiled(c.filters).apply(c.input, values), c.expected) << c.name;
    }

    // One chain, compiled once, for two searches.
    const FilterChain chain = compiled({filter("append", {"={{ .Keywords }}"})});
    TemplateValues other = values;
    other.keywords = "debian";
    EXPECT_EQ(chain.apply("q", values), "q=ubuntu");
    EXPECT_EQ(chain.apply("q", other), "q=debian");
}

TEST(FilterChain, TemplateArgumentsThatCannotServeAreRefusedOrStop) {
    EXPECT_EQ(refusal_of({filter("append", {"{{ with .Keywords }}x{{ end }}"}, 30)}),
              "line 30: filter \"append\" has an argument whose template cannot be read: "
              "\"{{ with .Keywords }}\" uses \"with\", which is not supported");
    EXPECT_EQ(refusal_of({filter("re_replace", {"{{ .Keywords }}", "x"}, 31)}),
              "line 31: filter \"re_replace\" has a pattern that is a template, which cannot be "
              "compiled once");
    EXPECT_EQ(refusal_of({filter("regexp", {"({{ .Keywords }})"}, 32)}),
              "line 32: filter \"regexp\" has a pattern that is a template, which cannot be "
              "compiled once");
    EXPECT_EQ(refusal_of({filter("split", {"/", "{{ .Config.n }}"}, 33)}),
              "line 33: filter \"split\" needs an index counted from 0, not \"{{ .Config.n }}\"");

    // A replacement that a value's template makes unusable stops that value.
    TemplateValues values;
    values.config = {{"replacement", "$`"}};
    const FilterChain chain =
        compiled({filter("re_replace", {"a", "{{ .Config.replacement }}"}, 34)});
    const auto result = chain.run("abc", values);
    ASSERT_TRUE(std::holds_alternative<FilterFailure>(result));
    EXPECT_EQ(std::get<FilterFailure>(result).line, 34);
    EXPECT_EQ(std::get<FilterFailure>(result).reason, "its replacement \"$`\" has no PCRE2 form");
}

}  // namespace
