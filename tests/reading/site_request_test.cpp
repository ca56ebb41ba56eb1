// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/site_request.h"

#include <gtest/gtest.h>

#include <string>

#include "site_under_test.h"

namespace {

std::string definition(std::string_view encoding, std::string_view search) {
    return R"(---
id: asking
name: Asking
description: "A site asked in several ways"
language: ru-RU
type: public
encoding: )" +
           std::string(encoding) +
           R"(
links:
  - http://asking.test/
settings:
  - name: sort
    type: select
    label: Sort
    default: added
    options:
      added: Added
      size: Size
  - name: freeleech
    type: checkbox
    label: Free only
    default: false
search:
)" + std::string(search) +
           R"(
  rows:
    selector: tr
  fields:
    title:
      selector: a
    details:
      selector: a
      attribute: href
download:
  selectors:
    - selector: a.magnet
      attribute: href
)";
}

std::vector<reading::SiteRequest> requests_for(const reading::CompiledSite& site,
                                               std::string_view keywords, int page = 1,
                                               const reading::SettingValues& settings = {}) {
    const TemplateValues values = reading::search_values(site, keywords, page, settings, 2026);
    auto made = reading::search_requests(site, "http://asking.test/", values);
    if (const auto* reason = std::get_if<std::string>(&made)) {
        ADD_FAILURE() << *reason;
        return {};
    }
    return std::get<std::vector<reading::SiteRequest>>(std::move(made));
}

TEST(SiteRequestTest, AGetCarriesItsInputsInOrderThenRaw) {
    const reading::CompiledSite site = site_from(definition("UTF-8", R"(
  paths:
    - path: "browse.php?cat=all"
  inputs:
    q: "{{ .Keywords }}"
    sort: "{{ .Config.sort }}"
    free: "{{ if .Config.freeleech }}1{{ else }}0{{ end }}"
    page: "{{ .Query.Page }}"
    $raw: "&y={{ .Today.Year }}"
)"));
    const auto requests = requests_for(site, "功夫 2&x", 3);
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_FALSE(requests[0].post);
    EXPECT_EQ(requests[0].url,
              "http://asking.test/browse.php?cat=all&q=%E5%8A%9F%E5%A4%AB+2%26x&sort=added&free=0&"
              "page=3&y=2026");
    EXPECT_TRUE(site.pages);

    const auto set = requests_for(site, "a", 1, {{"sort", "size"}, {"freeleech", "true"}});
    ASSERT_EQ(set.size(), 1U);
    EXPECT_EQ(set[0].url,
              "http://asking.test/browse.php?cat=all&q=a&sort=size&free=1&page=1&y=2026");
}

TEST(SiteRequestTest, APostIsAFormInTheSitesCharset) {
    const reading::CompiledSite site = site_from(definition("windows-1251", R"(
  paths:
    - path: tracker.php
      method: post
  inputs:
    nm: "{{ .Keywords }}"
  headers:
    Referer: ["http://asking.test/"]
)"));
    // "мир" in windows-1251 is EC E8 F0; the euro sign is there too (88),
    // and a character the charset lacks is sent as a browser sends it.
    const auto requests = requests_for(site, "мир €功");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_TRUE(requests[0].post);
    EXPECT_EQ(requests[0].url, "http://asking.test/tracker.php");
    EXPECT_EQ(requests[0].body, "nm=%EC%E8%F0+%88%26%2321151%3B");
    EXPECT_EQ(requests[0].header_lines,
              (std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded",
                                        "Referer: http://asking.test/"}));
    EXPECT_FALSE(site.pages);
}

TEST(SiteRequestTest, EveryPathInOrderWithItsOwnInputs) {
    const reading::CompiledSite site = site_from(definition("UTF-8", R"(
  keywordsfilters:
    - name: re_replace
      args: ["\\s+", "."]
  paths:
    - path: one
    - path: two
      inputs:
        q: "{{ .Keywords }}-two"
        extra: "1"
    - path: three
      inheritinputs: false
      inputs:
        only: "{{ .Query.Keywords }}"
  inputs:
    q: "{{ .Keywords }}"
    s: "x"
)"));
    const auto requests = requests_for(site, "a b");
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].url, "http://asking.test/one?q=a.b&s=x");
    EXPECT_EQ(requests[1].url, "http://asking.test/two?q=a.b-two&s=x&extra=1");
    EXPECT_EQ(requests[2].url, "http://asking.test/three?only=a+b");
}

TEST(SiteRequestTest, AHeaderValueCannotAddLines) {
    const reading::CompiledSite site = site_from(definition("UTF-8", R"(
  paths:
    - path: s
  headers:
    X-Search: ["{{ .Keywords }}"]
)"));
    const auto requests = requests_for(site, "a\r\nHost: evil.test");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].header_lines, (std::vector<std::string>{"X-Search: aHost: evil.test"}));
}

TEST(SiteRequestTest, AnAddressTheRuleRefusesMakesNoRequest) {
    const reading::CompiledSite site = site_from(definition("UTF-8", R"(
  paths:
    - path: "{{ .Keywords }}"
)"));
    const TemplateValues values =
        reading::search_values(site, "ftp://elsewhere.test/x", 1, {}, 2026);
    auto made = reading::search_requests(site, "http://asking.test/", values);
    ASSERT_TRUE(std::holds_alternative<std::string>(made));
    EXPECT_NE(std::get<std::string>(made).find("ftp://elsewhere.test/x"), std::string::npos);
}

}  // namespace
