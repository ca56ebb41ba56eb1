// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/result_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "site_under_test.h"

namespace {

// A definition's head and search request; each test adds its rows and
// fields.
std::string definition(std::string_view rows_and_fields) {
    return std::string(R"(---
id: tables
name: Tables
description: "A site of tables"
language: en-US
type: public
encoding: UTF-8
links:
  - http://tables.test/
search:
  paths:
    - path: search
  inputs:
    q: "{{ .Keywords }}"
)") + std::string(rows_and_fields) +
           R"(
download:
  selectors:
    - selector: a.magnet
      attribute: href
)";
}

constexpr std::string_view page_address = "http://tables.test/search?q=x";

TemplateValues keywords(std::string_view text) {
    TemplateValues values;
    values.keywords = std::string(text);
    return values;
}

// Rows as index sites write them: no tbody (the tree has one), a heading
// row, relative links, the title cut by a line break and in bold, and a
// notes row after each result that `after` merges into it.
constexpr std::string_view table_page = R"(<html><body>
<table class="list">
<tr><th>Name</th><th>Links</th></tr>
<tr><td class="n"><a href="item/1?x=1&amp;y=2"><b>Alpha</b>
   One</a></td><td><a href="magnet:?xt=urn:btih:1111111111111111111111111111111111111111&amp;dn=a">m</a></td></tr>
<tr class="notes"><td>seeds <span class="s">4</span></td></tr>
<tr><td class="n"><a href="/item/2">Alpha&nbsp;&nbsp;Two</a></td><td><a href="dl/2.torrent">t</a></td></tr>
<tr class="notes"><td>seeds <span class="s">7</span></td></tr>
</table></body></html>)";

TEST(ResultReadingTest, RowsAsTheDefinitionMeansThem) {
    const reading::CompiledSite site = site_from(definition(R"(
  rows:
    selector: table.list > tbody > tr:has(td)
    after: 1
  fields:
    title:
      selector: td.n a
    details:
      selector: td.n a
      attribute: href
    download:
      selector: a[href$=".torrent"]
      attribute: href
      optional: true
    magnet:
      selector: a[href^="magnet:"]
      attribute: href
      optional: true
    seeders:
      selector: span.s
)"));
    const reading::ResultsRead read =
        reading::read_results(site, table_page, page_address, keywords("alpha"));
    ASSERT_FALSE(read.site_said);
    EXPECT_EQ(read.rows_found, 2U);
    ASSERT_EQ(read.rows.size(), 2U);
    EXPECT_EQ(read.rows[0].title, "Alpha One");
    EXPECT_EQ(read.rows[0].details, "http://tables.test/item/1?x=1&y=2");
    EXPECT_EQ(read.rows[0].magnet,
              "magnet:?xt=urn:btih:1111111111111111111111111111111111111111&dn=a");
    EXPECT_EQ(read.rows[0].download, "");
    // Each no-break space stays: it is no blank that collapses.
    EXPECT_EQ(read.rows[1].title, "Alpha\u00a0\u00a0Two");
    EXPECT_EQ(read.rows[1].details, "http://tables.test/item/2");
    EXPECT_EQ(read.rows[1].download, "http://tables.test/dl/2.torrent");
    EXPECT_EQ(read.rows[1].magnet, "");
}

TEST(ResultReadingTest, AMagnetComesFromTheDownloadFieldOrTheInfohash) {
    const reading::CompiledSite site = site_from(definition(R"(
  rows:
    selector: li
  fields:
    title:
      selector: span.t
    download:
      selector: a.d
      attribute: href
      optional: true
    infohash:
      selector: code
      optional: true
)"));
    const reading::ResultsRead read = reading::read_results(site, R"(<ul>
<li><span class="t">By link</span><a class="d" href="MAGNET:?xt=urn:btih:2222222222222222222222222222222222222222">m</a></li>
<li><span class="t">By hash &amp; name</span><code> 3333333333333333333333333333333333333333 </code></li>
<li><span class="t">Nothing to follow</span></li>
</ul>)",
                                                            page_address, keywords(""));
    ASSERT_EQ(read.rows.size(), 2U);
    EXPECT_EQ(read.rows[0].magnet, "MAGNET:?xt=urn:btih:2222222222222222222222222222222222222222");
    EXPECT_EQ(read.rows[0].download, "");
    EXPECT_EQ(
        read.rows[1].magnet,
        "magnet:?xt=urn:btih:3333333333333333333333333333333333333333&dn=By%20hash%20%26%20name");
    EXPECT_EQ(read.rows_found, 3U);
    EXPECT_EQ(read.rows_unreadable, 1U);
}

TEST(ResultReadingTest, TemplatesFiltersCasesAndRemoveShapeTheFields) {
    const reading::CompiledSite site = site_from(definition(R"y(
  rows:
    selector: div.r
  fields:
    name:
      selector: h2
      remove: small
    kind:
      case:
        span.hd: HD
        "*": SD
    title:
      text: "{{ .Result.name }} [{{ .Result.kind }}]"
      filters:
        - name: re_replace
          args: ["^(\\w+) (\\w+)", "$2 $1"]
    details:
      selector: a
      attribute: href
    site_wide:
      selector: ":root title"
    unused:
      selector: ":contains(never)"
)y"));
    const reading::ResultsRead read = reading::read_results(site, R"(<title>T</title>
<div class="r"><h2>Beta Gamma <small>(ad)</small></h2><span class="hd">!</span><a href="/b">b</a></div>
<div class="r"><h2>Delta Epsilon</h2><a href="/d">d</a></div>)",
                                                            page_address, keywords(""));
    ASSERT_EQ(read.rows.size(), 2U);
    EXPECT_EQ(read.rows[0].title, "Gamma Beta [HD]");
    EXPECT_EQ(read.rows[1].title, "Epsilon Delta [SD]");
    EXPECT_EQ(read.rows[1].details, "http://tables.test/d");
}

TEST(ResultReadingTest, AndmatchKeepsOnlyTitlesHoldingEveryTerm) {
    const reading::CompiledSite site = site_from(definition(R"(
  rows:
    selector: li
    filters:
      - name: andmatch
  fields:
    title:
      selector: a
    details:
      selector: a
      attribute: href
)"));
    const std::string_view page = R"(<li><a href="/1">Мир Труд Май</a></li>
<li><a href="/2">мир only</a></li><li><a href="/3">МАЙ И МИР</a></li>)";
    const reading::ResultsRead read =
        reading::read_results(site, page, page_address, keywords("мир май"));
    ASSERT_EQ(read.rows.size(), 2U);
    EXPECT_EQ(read.rows[0].details, "http://tables.test/1");
    EXPECT_EQ(read.rows[1].details, "http://tables.test/3");
    // A row filtered out is no row that could not be read.
    EXPECT_EQ(read.rows_unreadable, 0U);
}

TEST(ResultReadingTest, TheSitesOwnMessageEndsTheReading) {
    const reading::CompiledSite site = site_from(definition(R"(
  error:
    - selector: div.error
    - selector: p.warn
      message:
        selector: p.warn
        attribute: data-text
  rows:
    selector: li
  fields:
    title:
      selector: a
    details:
      selector: a
      attribute: href
)"));
    const TemplateValues values = keywords("x");
    EXPECT_EQ(reading::read_results(
                  site, "<div class=error>  Too many\n searches </div><li><a href=/1>r</a>",
                  page_address, values)
                  .site_said,
              "Too many searches");
    EXPECT_EQ(reading::read_results(site, "<p class=warn data-text='Slow down'>x</p>", page_address,
                                    values)
                  .site_said,
              "Slow down");
    const reading::ResultsRead fine =
        reading::read_results(site, "<li><a href=/1>r</a></li>", page_address, values);
    EXPECT_FALSE(fine.site_said);
    EXPECT_EQ(fine.rows.size(), 1U);
}

TEST(ResultReadingTest, RowsWhoseNeededFieldIsMissingAreCountedNotListed) {
    const reading::CompiledSite site = site_from(definition(R"(
  rows:
    selector: tr
  fields:
    title:
      selector: td.title
    details:
      selector: a
      attribute: href
)"));
    const reading::ResultsRead read = reading::read_results(
        site, "<table><tr><td class=name><a href=/1>x</a></td></tr><tr><td>y</td></tr></table>",
        page_address, keywords(""));
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.rows_found, 2U);
    EXPECT_EQ(read.rows_unreadable, 2U);
}

TEST(ResultReadingTest, APageBuiltToMultiplyElementsIsGivenUpNotReadAsEmpty) {
    const reading::CompiledSite site = site_from(definition(R"(
  rows:
    selector: li
  fields:
    title:
      selector: a
    details:
      selector: a
      attribute: href
)"));
    // Unclosed formatting elements that the parser clones into every
    // element after them: some tens of kilobytes would ask for gigabytes.
    std::string page = "<div>";
    for (int i = 0; i < 1000; ++i) page += "<b a=" + std::to_string(i) + ">";
    page += "</div>";
    for (int i = 0; i < 2000; ++i) page += "<li><a href=/x>x</a></li>";
    const reading::ResultsRead read = reading::read_results(site, page, page_address, keywords(""));
    EXPECT_TRUE(read.given_up);
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.rows_found, 0U);
}

}  // namespace
