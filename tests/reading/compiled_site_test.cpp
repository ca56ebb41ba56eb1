// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/compiled_site.h"

#include <gtest/gtest.h>

#include <string>

#include "site_under_test.h"

namespace {

// The title field's own lines begin at line 17, after what `search_extra`
// adds at line 13.
std::string definition(std::string_view search_extra, std::string_view title_field) {
    return R"(---
id: refusing
name: Refusing
description: "A site whose definition goes wrong"
language: en-US
type: public
encoding: UTF-8
links:
  - http://refusing.test/
search:
  paths:
    - path: s
)" + std::string(search_extra) +
           R"(  rows:
    selector: tr
  fields:
    title:
)" + std::string(title_field) +
           R"(    details:
      selector: a
      attribute: href
download:
  selectors:
    - selector: a.magnet
      attribute: href
)";
}

struct Refusal {
    const char* name;
    std::string yaml;
    // What the refusal must hold: the file and line, and the part to blame.
    std::vector<std::string> holds;
};

TEST(CompiledSiteTest, WhatCannotBeReadIsNamedWithItsLine) {
    const Refusal cases[] = {
        {"selector", definition("", "      selector: \"td:hover\"\n"), {"test.yml:17:", ":hover"}},
        {"template",
         definition("", "      text: \"{{ with .Keywords }}x{{ end }}\"\n"),
         {"test.yml:17:", "with"}},
        {"filter",
         definition("", "      selector: td\n      filters:\n        - name: evaluate\n"),
         {"test.yml:19:", "evaluate"}},
        {"a line end within the selector: the refusal stays one line",
         definition("", "      selector: \"td:hover\\nb\"\n"),
         {"test.yml:17: selector \"td:hover?b\""}},
        {"framing header",
         definition("  headers:\n    Host: [\"elsewhere.test\"]\n", "      selector: td\n"),
         {"test.yml:14:", "Host"}},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        const std::string reason = compile_refusal(refusal.yaml);
        for (const std::string& part : refusal.holds) {
            EXPECT_NE(reason.find(part), std::string::npos) << reason;
        }
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
}

TEST(CompiledSiteTest, OnlyTheFieldsTheProgramFollowsAreRead) {
    const reading::CompiledSite site = site_from(R"y(---
id: fields
name: Fields
description: "Many fields"
language: en-US
type: public
encoding: UTF-8
links:
  - http://fields.test/
search:
  paths:
    - path: s
  rows:
    selector: tr
  fields:
    size:
      selector: td.size
    year:
      selector: td.year
    cleaned:
      selector: td.name
      remove: span.ad
    title:
      text: "{{ .Result.name }} ({{ .Result.year }})"
    name:
      selector: td.name
    details:
      selector: a
      attribute: href
    seeders:
      selector: td.seeds
download:
  selectors:
    - selector: a.magnet
      attribute: href
)y");
    std::vector<std::string> names;
    for (const reading::CompiledField& field : site.fields) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"year", "cleaned", "title", "name", "details"}));
}

}  // namespace
