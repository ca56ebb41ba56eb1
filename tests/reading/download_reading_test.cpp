// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/download_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "site_under_test.h"

namespace {

constexpr std::string_view definition = R"(---
id: pages
name: Pages
description: "Links on detail pages"
language: en-US
type: public
encoding: UTF-8
links:
  - http://pages.test/
search:
  paths:
    - path: s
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
    - selector: a[href$=".torrent"]
      attribute: href
  infohash:
    hash:
      selector: td.hash
    title:
      selector: h1
)";

TEST(DownloadReadingTest, TheFirstSelectorThatFindsALinkWinsThenTheInfohash) {
    const reading::CompiledSite site = site_from(definition);
    ASSERT_TRUE(reading::reads_download_pages(site));
    const std::string_view address = "http://pages.test/item/9";
    struct Case {
        const char* name;
        std::string_view page;
        std::string link;
    };
    const Case cases[] = {
        {"magnet first",
         R"(<a href="f/9.torrent">t</a><a class="magnet" href="magnet:?xt=urn:btih:aa&amp;dn=x">m</a>)",
         "magnet:?xt=urn:btih:aa&dn=x"},
        {"a file, made whole", R"(<a href="../f/9.torrent">t</a>)",
         "http://pages.test/f/9.torrent"},
        {"the info-hash and title",
         R"(<h1> Nine &amp; more </h1><table><tr><td class="hash">ABCDEFABCDEFABCDEFABCDEFABCDEFABCDEFABCD</td></tr></table>)",
         "magnet:?xt=urn:btih:ABCDEFABCDEFABCDEFABCDEFABCDEFABCDEFABCD&dn=Nine%20%26%20more"},
        {"a hash that is none", R"(<h1>x</h1><td class="hash">not-a-hash</td>)", ""},
        {"nothing", "<p>gone</p>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reading::read_download_link(site, c.page, address, {}), c.link);
    }
}

}  // namespace
