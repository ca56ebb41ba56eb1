// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/definition_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "search/definitions/refusal_line.h"

namespace {

using definitions::load_definition;
using definitions::Reading;
using definitions::SiteDefinition;

// Every key the model reads, each on a line of its own so that the lines
// kept can be checked.
constexpr const char* full_definition = R"(---
id: demo-site
name: Demo Site
description: "A site for the tests"
language: en-US
type: public
encoding: windows-1251
requestDelay: 2.5
links:
  - https://demo.example/
  - http://mirror.demo.example:8080/
legacylinks:
  - https://old.demo.example/
caps:
  categorymappings:
    - {id: 1, cat: Movies}
settings:
  - name: sort
    type: select
    label: Sort by
    default: date
    options:
      date: Date
      seeds: Seeders
  - name: note
    type: info
    label: About
search:
  paths:
    - path: "{{ if .Keywords }}search.php{{ else }}latest.php{{ end }}"
      method: POST
      inputs:
        page: 1
      inheritinputs: false
      followredirect: true
      response:
        type: html
    - path: more.php
  inputs:
    q: "{{ .Keywords }}"
    $raw: "&sort={{ .Config.sort }}"
  keywordsfilters:
    - name: re_replace
      args: ["[^a-z]+", " "]
  headers:
    Referer: https://demo.example/
    Accept: [text/html, "*/*"]
  error:
    - selector: div.error
      message:
        selector: div.error > p
    - selector: div.ban
      message: banned
  rows:
    selector: table#results > tbody > tr
    after: 1
    remove: td.ad
    filters:
      - name: andmatch
  fields:
    category:
      selector: a[href^="cat="]
      attribute: href
      filters:
        - name: querystring
          args: cat
        - name: tolower
    title:
      selector: a.title
      remove: span
    size:
      selector: td:nth-child(3)
      optional: true
      default: 0 B
    seeders:
      case:
        img.hot: 100
        "*": 1
    details:
      text: "{{ .Result.title }}"
download:
  before:
    path: thanks.php
    inputs:
      id: "{{ .DownloadUri.Query.id }}"
  selectors:
    - selector: a[href^="magnet:"]
      attribute: href
  infohash:
    hash:
      selector: span.hash
    title:
      selector: h1
      filters:
        - name: trim
)";

TEST(DefinitionLoader, ReadsEveryKeyOfTheModelWithItsLine) {
    const Reading reading = load_definition("demo.yml", full_definition);
    ASSERT_EQ(reading.refusal(), nullptr) << *reading.refusal();
    const SiteDefinition& site = *reading.site();
    EXPECT_EQ(reading.id, "demo-site");
    EXPECT_EQ(reading.name, "Demo Site");
    EXPECT_EQ(site.description, "A site for the tests");
    EXPECT_EQ(site.language, "en-US");
    EXPECT_EQ(site.type, "public");
    EXPECT_EQ(site.encoding, "windows-1251");
    EXPECT_DOUBLE_EQ(site.request_delay, 2.5);
    ASSERT_EQ(site.links.size(), 2U);
    EXPECT_EQ(site.links[1].text, "http://mirror.demo.example:8080/");
    EXPECT_EQ(site.links[1].line, 11);
    ASSERT_EQ(site.legacy_links.size(), 1U);

    ASSERT_EQ(site.settings.size(), 2U);
    EXPECT_EQ(site.settings[0].type, "select");
    EXPECT_EQ(site.settings[0].default_value.text, "date");
    ASSERT_EQ(site.settings[0].options.size(), 2U);
    EXPECT_EQ(site.settings[0].options[1].key, "seeds");
    EXPECT_EQ(site.settings[0].options[1].label, "Seeders");
    EXPECT_EQ(site.settings[1].type, "info");

    const definitions::Search& search = site.search;
    ASSERT_EQ(search.paths.size(), 2U);
    EXPECT_EQ(search.paths[0].path.text,
              "{{ if .Keywords }}search.php{{ else }}latest.php{{ end }}");
    EXPECT_EQ(search.paths[0].path.line, 30);
    EXPECT_EQ(search.paths[0].method.text, "post");
    EXPECT_FALSE(search.paths[0].inherit_inputs);
    EXPECT_TRUE(search.paths[0].follow_redirect);
    ASSERT_EQ(search.paths[0].inputs.size(), 1U);
    EXPECT_EQ(search.paths[0].inputs[0].value.text, "1");
    EXPECT_EQ(search.paths[1].method.text, "get");
    EXPECT_TRUE(search.paths[1].inherit_inputs);
    ASSERT_EQ(search.inputs.size(), 2U);
    EXPECT_EQ(search.inputs[1].name, "$raw");
    EXPECT_EQ(search.inputs[1].value.line, 41);
    ASSERT_EQ(search.keywords_filters.size(), 1U);
    EXPECT_EQ(search.keywords_filters[0].args, (std::vector<std::string>{"[^a-z]+", " "}));
    EXPECT_EQ(search.keywords_filters[0].line, 43);
    ASSERT_EQ(search.headers.size(), 2U);
    EXPECT_EQ(search.headers[1].name, "Accept");
    ASSERT_EQ(search.headers[1].values.size(), 2U);
    EXPECT_EQ(search.headers[1].values[1].text, "*/*");
    ASSERT_EQ(search.errors.size(), 2U);
    EXPECT_EQ(search.errors[0].message.selector.text, "div.error > p");
    EXPECT_EQ(search.errors[1].message.text.text, "banned");
    EXPECT_EQ(search.rows.selector.text, "table#results > tbody > tr");
    EXPECT_EQ(search.rows.selector.line, 55);
    EXPECT_EQ(search.rows.after, 1);
    EXPECT_EQ(search.rows.remove.text, "td.ad");
    ASSERT_EQ(search.rows.filters.size(), 1U);
    EXPECT_TRUE(search.rows.filters[0].args.empty());

    // In the order written, not sorted.
    std::vector<std::string> names;
    for (const definitions::Field& field : search.fields) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"category", "title", "size", "seeders", "details"}));
    const definitions::Selection& category = search.fields[0].selection;
    EXPECT_EQ(category.line, 61);
    EXPECT_EQ(category.attribute.text, "href");
    ASSERT_EQ(category.filters.size(), 2U);
    EXPECT_EQ(category.filters[0].name, "querystring");
    EXPECT_EQ(category.filters[0].args, std::vector<std::string>{"cat"});
    EXPECT_EQ(category.filters[1].line, 67);
    EXPECT_EQ(search.fields[1].selection.remove.text, "span");
    EXPECT_TRUE(search.fields[2].selection.optional);
    EXPECT_EQ(search.fields[2].selection.default_value.text, "0 B");
    const definitions::Selection& seeders = search.fields[3].selection;
    ASSERT_EQ(seeders.cases.size(), 2U);
    EXPECT_EQ(seeders.cases[0].selector.text, "img.hot");
    EXPECT_EQ(seeders.cases[0].value.text, "100");
    EXPECT_EQ(seeders.cases[1].selector.text, "*");
    EXPECT_EQ(search.fields[4].selection.text.text, "{{ .Result.title }}");

    ASSERT_TRUE(site.download.has_value());
    ASSERT_TRUE(site.download->before.has_value());
    EXPECT_EQ(site.download->before->path.text, "thanks.php");
    ASSERT_EQ(site.download->selectors.size(), 1U);
    EXPECT_EQ(site.download->selectors[0].attribute.text, "href");
    ASSERT_TRUE(site.download->infohash.has_value());
    EXPECT_EQ(site.download->infohash->hash.selector.text, "span.hash");
    EXPECT_EQ(site.download->infohash->title.filters.at(0).name, "trim");
}

// The smallest definition the loader takes, in parts that a case replaces:
// line 1 id, 2 links, 3 search, 4 on the paths, then rows, what the case
// adds to the search, the fields, and what it adds at the top.
struct Parts {
    std::string paths = "  paths: [{path: s.php}]\n";
    std::string search;
    std::string fields = "    title: {selector: a}\n    magnet: {selector: a.m, attribute: href}\n";
    std::string top;

    [[nodiscard]] Parts with_paths(std::string text) const {
        return with(&Parts::paths, std::move(text));
    }
    [[nodiscard]] Parts with_search(std::string text) const {
        return with(&Parts::search, std::move(text));
    }
    [[nodiscard]] Parts with_fields(std::string text) const {
        return with(&Parts::fields, std::move(text));
    }
    [[nodiscard]] Parts with_top(std::string text) const {
        return with(&Parts::top, std::move(text));
    }

  private:
    [[nodiscard]] Parts with(std::string Parts::*part, std::string text) const {
        Parts parts = *this;
        parts.*part = std::move(text);
        return parts;
    }
};

std::string smallest(const Parts& parts = {}) {
    return "id: s\nlinks: [https://s.example/]\nsearch:\n" + parts.paths +
           "  rows: {selector: tr}\n" + parts.search + "  fields:\n" + parts.fields + parts.top;
}

// The top of a definition with its links, to which a case adds its search.
const std::string site_top = "id: s\nlinks: [https://s.example/]\nsearch:\n";

TEST(DefinitionLoader, TheSmallestDefinitionIsTakenWithTheDefaults) {
    const Reading reading = load_definition("s.yml", smallest());
    ASSERT_NE(reading.site(), nullptr) << *reading.refusal();
    EXPECT_EQ(reading.site()->name, "s");
    EXPECT_EQ(reading.site()->request_delay, 0);
    EXPECT_EQ(reading.site()->search.paths[0].method.text, "get");
    EXPECT_FALSE(reading.site()->download.has_value());
}

struct RefusalCase {
    const char* name;
    std::string yaml;
    // The whole refusal, or its start when it ends in "…".
    std::string refusal;
};

void expect_refusals(const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& c : cases) {
        const Reading reading = load_definition("f.yml", c.yaml);
        ASSERT_NE(reading.refusal(), nullptr) << c.name;
        const std::string& refusal = *reading.refusal();
        if (c.refusal.ends_with("…")) {
            const std::string start =
                c.refusal.substr(0, c.refusal.size() - std::string("…").size());
            EXPECT_TRUE(refusal.starts_with(start)) << c.name << ": " << refusal;
        } else {
            EXPECT_EQ(refusal, c.refusal) << c.name;
        }
        EXPECT_EQ(refusal.find('\n'), std::string::npos) << c.name;
    }
}

TEST(DefinitionLoader, RefusesAFileThatIsNoDefinitionNamingTheLine) {
    expect_refusals({
        {"unclosed list", "id: s\nlinks: [https://s.example/\nsearch: x\n",
         "f.yml:3: not valid YAML: …"},
        {"tab indentation", "id: s\nsearch:\n\tpaths: []\n", "f.yml:3: not valid YAML: …"},
        {"not a map", "- id: s\n", "f.yml:1: not a site definition: the file is no map of keys"},
        {"empty file", "", "f.yml: empty: no site definition in the file"},
        {"two documents", smallest() + "---\nid: t\n",
         "f.yml:10: a second YAML document in the file"},
        {"key not text", "id: s\n[a]: 1\n", "f.yml:2: a key must be text"},
        {"no id", "name: Nameless\nlinks: [https://s.example/]\n", "f.yml:1: no id"},
        {"id of two words", "id: two words\n", "f.yml:1: id: \"two words\" is not one word"},
        {"id not text", "id: [a, b]\n", "f.yml:1: id must be text"},
        {"links left out",
         "id: s\nsearch:\n  paths: [{path: s.php}]\n  rows: {selector: tr}\n  fields: {title: {}, "
         "magnet: {}}\n",
         "f.yml:1: no links: the site's address is not given"},
        {"ftp link", "id: s\nlinks:\n  - https://s.example/\n  - ftp://s.example/\n",
         "f.yml:4: links: \"ftp://s.example/\" is not an http or https address"},
        {"link without host", "id: s\nlinks: [\"https:///x/\"]\n",
         "f.yml:2: links: \"https:///x/\" is not an http or https address…"},
        {"legacy link", "id: s\nlegacylinks: [\"s.example\"]\n",
         "f.yml:2: legacylinks: \"s.example\" is not an http or https address…"},
        {"request delay", "id: s\nrequestDelay: soon\n",
         "f.yml:2: requestDelay must be a number from 0 to 3600"},
        {"negative delay", "id: s\nrequestDelay: -1\n",
         "f.yml:2: requestDelay must be a number from 0 to 3600"},
        {"multi-select setting",
         "id: s\nsettings:\n  - name: q\n    type: multi-select\n    options: {a: A}\n",
         "f.yml:3: settings[1]: a multi-select setting is not built: templates would read a list"},
        {"setting without name", "id: s\nsettings:\n  - type: text\n",
         "f.yml:3: settings[1]: a setting without a name"},
        {"unknown setting type", "id: s\nsettings:\n  - {name: a, type: slider}\n",
         "f.yml:3: settings[1]: \"slider\" is not a type of setting this program knows"},
    });
}

// What would make the program read another answer than an HTML page of
// results reached without an account.
TEST(DefinitionLoader, RefusesWhatItDoesNotBuildNamingTheKeyAndLine) {
    expect_refusals({
        {"login", smallest(Parts().with_top("login:\n  method: post\n")),
         "f.yml:9: login: the site needs an account (a login block)"},
        {"usenet", smallest(Parts().with_top("protocol: usenet\n")),
         "f.yml:9: protocol: \"usenet\": this program finds torrents only"},
        {"JSON answer",
         smallest(Parts().with_paths("  paths: [{path: api, response: {type: json}}]\n")),
         "f.yml:4: search.paths[1].response.type: the site answers in JSON, and this program reads "
         "HTML result pages only"},
        {"XML answer",
         smallest(
             Parts().with_paths("  paths:\n    - path: rss\n      response:\n        type: XML\n")),
         "f.yml:7: search.paths[1].response.type: the site answers in XML, and this program reads "
         "HTML result pages only"},
        {"categories of a path",
         site_top + "  paths:\n    - path: a.php\n      categories: [1, 2]\n",
         "f.yml:6: search.paths[1].categories: a path taken only for some of the site's categories "
         "is not built: …"},
        {"method put", smallest(Parts().with_paths("  paths: [{path: a, method: put}]\n")),
         "f.yml:4: search.paths[1].method: \"put\" is neither get nor post"},
        {"preprocessing filters", smallest(Parts().with_search("  preprocessingfilters: []\n")),
         "f.yml:6: search.preprocessingfilters: filters over the whole answer before it is read as "
         "HTML are not built"},
        {"unknown search key", smallest(Parts().with_search("  paths2: x\n")),
         "f.yml:6: search.paths2: a key this program does not know, which could change how the "
         "site is read"},
        {"rows count", site_top + "  rows:\n    selector: data\n    count: {selector: total}\n",
         "f.yml:6: search.rows.count: a count of results in a JSON answer is not built"},
        {"rows multiple", site_top + "  rows: {selector: data, multiple: true}\n",
         "f.yml:4: search.rows.multiple: several results in one row of a JSON answer are not "
         "built"},
        {"unknown field key",
         smallest(Parts().with_fields("    title: {selector: a, selectr: b}\n")),
         "f.yml:7: search.fields.title.selectr: a key this program does not know, …"},
        {"download by post",
         smallest(Parts().with_top("download:\n  method: post\n  selectors: [{selector: a}]\n")),
         "f.yml:10: download.method: fetching the download page by post is not built"},
        {"unknown download key", smallest(Parts().with_top("download:\n  selector: a\n")),
         "f.yml:10: download.selector: a key this program does not know, …"},
    });
}

TEST(DefinitionLoader, RefusesASearchThatCannotGiveResults) {
    expect_refusals({
        {"paths written twice", smallest(Parts().with_search("  paths: []\n")),
         "f.yml:6: search.paths: written twice"},
        {"no rows", site_top + "  paths: [{path: s.php}]\n", "f.yml:3: search: no rows"},
        {"rows without selector", site_top + "  paths: [{path: s.php}]\n  rows: {after: 1}\n",
         "f.yml:5: search.rows: no selector"},
        {"rows after not whole", site_top + "  rows: {selector: tr, after: 1.5}\n",
         "f.yml:4: search.rows.after must be a whole number"},
        {"field not a map", smallest(Parts().with_fields("    title: a.title\n")),
         "f.yml:7: search.fields.title must be a map of keys to values"},
        {"field written twice", smallest(Parts().with_fields("    title: {}\n    title: {}\n")),
         "f.yml:8: search.fields.title: written twice"},
        {"no title", smallest(Parts().with_fields("    magnet: {}\n")),
         "f.yml:3: search.fields: no title field"},
        {"no link", smallest(Parts().with_fields("    title: {}\n    details: {}\n")),
         "f.yml:3: search.fields: no field leads to a link (download, magnet or infohash, or "
         "details with a download block)"},
        {"optional not a truth", smallest(Parts().with_fields("    title: {optional: maybe}\n")),
         "f.yml:7: search.fields.title.optional must be true or false"},
        {"filter without name",
         smallest(Parts().with_fields("    title: {filters: [{args: x}]}\n")),
         "f.yml:7: search.fields.title.filters[1]: a filter without a name"},
        {"filter args nested",
         smallest(Parts().with_fields("    title: {filters: [{name: x, args: [[1]]}]}\n")),
         "f.yml:7: search.fields.title.filters[1].args must be text"},
        {"error without selector", smallest(Parts().with_search("  error:\n    - message: no\n")),
         "f.yml:7: search.error[1]: no selector"},
        {"infohash without title",
         smallest(Parts().with_top("download:\n  infohash:\n    hash: {selector: a}\n")),
         "f.yml:10: download.infohash: no title"},
    });
}

// What only describes the site to the servers does not keep it from being
// searched.
TEST(DefinitionLoader, IgnoresWhatAKeywordSearchDoesNotRead) {
    const Parts ignored =
        Parts()
            .with_paths(
                "  paths:\n    - {path: a, response: {type: html, noResultsMessage: none}}\n")
            .with_top(
                "caps:\n  modes: {search: [q]}\ncertificates: [AB12]\ntestlinktorrent: false\n"
                "followredirect: true\nallowdownloadredirect: true\nreplaces: [old]\nprotocol: "
                "torrent\n"
                "somethingnew: 1\n");
    const Reading reading = load_definition("f.yml", smallest(ignored));
    EXPECT_NE(reading.site(), nullptr) << *reading.refusal();

    const Reading dated =
        load_definition("f.yml", site_top +
                                     "  paths: [{path: s.php}]\n  rows:\n    selector: tr\n    "
                                     "dateheaders: {selector: tr.date}\n"
                                     "  fields: {title: {}, magnet: {}}\n");
    EXPECT_NE(dated.site(), nullptr) << *dated.refusal();
}

TEST(DefinitionLoader, ARefusedFileStillGivesItsIdAndName) {
    const Reading reading =
        load_definition("f.yml", "id: private-site\nname: Private Site\nlogin: {}\n");
    ASSERT_NE(reading.refusal(), nullptr);
    EXPECT_EQ(reading.id, "private-site");
    EXPECT_EQ(reading.name, "Private Site");

    const Reading broken = load_definition("f.yml", "id: [\n");
    EXPECT_TRUE(broken.id.empty());
}

// A details page with a download block leads to the link too; field names
// with a modifier may repeat.
TEST(DefinitionLoader, TakesTheOtherWaysToALink) {
    const Parts detail_page =
        Parts()
            .with_fields(
                "    title: {}\n    details: {selector: a, attribute: href}\n"
                "    category|noappend: {optional: true}\n    category|noappend: {optional: "
                "true}\n")
            .with_top("download:\n  selectors:\n    - selector: a.magnet\n      attribute: href\n");
    const Reading reading = load_definition("f.yml", smallest(detail_page));
    ASSERT_NE(reading.site(), nullptr) << *reading.refusal();
    EXPECT_EQ(reading.site()->search.fields.size(), 4U);

    for (const std::string field : {"download", "infohash"}) {
        const Reading other = load_definition(
            "f.yml", smallest(Parts().with_fields("    title: {}\n    " + field + ": {}\n")));
        EXPECT_NE(other.site(), nullptr) << field;
    }
}

TEST(DefinitionLoader, ARefusalIsOneLineWhateverTheFileHolds) {
    const Reading reading =
        load_definition("dir/a\tb.yml", site_top + "  \"bad\\nkey\\e[31m\": 1\n");
    ASSERT_NE(reading.refusal(), nullptr);
    EXPECT_EQ(*reading.refusal(),
              "dir/a?b.yml:4: search.bad?key?[31m: a key this program does not know, which could "
              "change how the site is read");

    // A key as long as the file allows, written as an explicit key.
    const Reading cut =
        load_definition("f.yml", site_top + "  ? " + std::string(5000, 'k') + "\n  : 1\n");
    ASSERT_NE(cut.refusal(), nullptr);
    EXPECT_LE(cut.refusal()->size(), definitions::longest_refusal + std::string("…").size());
    EXPECT_TRUE(cut.refusal()->ends_with("…"));
}

}  // namespace
