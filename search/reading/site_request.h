// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/reading/compiled_site.h"

// The requests a search through a site definition makes.
namespace reading {

struct SiteRequest {
    bool post = false;
    // Whole, and an address the program's rule accepts.
    std::string url;
    // A POST's form.
    std::string body;
    // "Name: value", in the order the definition writes them; a POST's
    // Content-Type among them.
    std::vector<std::string> header_lines;
};

// What a person has set of a site's settings (its `[site:ID]` section),
// by name; the definition's defaults stand for the rest.
using SettingValues = std::map<std::string, std::string, std::less<>>;

// The values a search's templates read: `keywords` as typed, and through the
// definition's keyword filters; the settings; the year; page `page` (from 1).
[[nodiscard]] TemplateValues search_values(const CompiledSite& site, std::string_view keywords,
                                           int page, const SettingValues& settings, int year);

// The header lines the definition sends with every request to its site, in
// the order it writes them: "Name: value".
[[nodiscard]] std::vector<std::string> site_header_lines(const CompiledSite& site,
                                                         const TemplateValues& values);

// One request for each of the site's paths, in order, at `link` (a site
// address ending in "/"); or one line saying why they cannot be made (an
// address the rule refuses, a method that is neither get nor post).
[[nodiscard]] std::variant<std::vector<SiteRequest>, std::string> search_requests(
    const CompiledSite& site, std::string_view link, const TemplateValues& values);

}  // namespace reading
