// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/reading/compiled_site.h"
#include "search/reading/site_request.h"
#include "search/search_site.h"
#include "text/text.h"

// A site definition chosen by its id, made into the site the searches read.
namespace site_choice {

struct ChosenSite {
    SearchSite site;
    // The site's name, as the window shows it.
    std::string name;
    // One line (no line end) for each thing the person is told once: a given
    // root that is one of the site's old addresses, replaced.
    std::vector<std::string> told;
};

// `site` with the person's `settings`, read at `given` (the roots the person
// gave, command line, environment or settings file; empty for none). Given
// roots stand for the site's links, each ending in "/"; one that is among the
// site's old addresses (legacylinks) is replaced by the first of its links.
// Without any, the site's links are read.
[[nodiscard]] ChosenSite chosen_site(std::shared_ptr<const reading::CompiledSite> site,
                                     reading::SettingValues settings,
                                     const std::vector<Text>& given);

// The site of `id` in force in `folders` (definitions::site_folders), read
// and compiled; else one line saying why it cannot be used: no file has that
// id (naming the first folder, where a person's own go), or the file's
// refusal ("FILE:LINE: reason"). Reads only the files it must.
[[nodiscard]] std::variant<std::shared_ptr<const reading::CompiledSite>, std::string> find_site(
    const std::vector<std::string>& folders, std::string_view id);

// What start-up finds of a site quickly, before the window is shown.
struct QuickFind {
    std::variant<std::shared_ptr<const reading::CompiledSite>, std::string> found;
    // false when `found` is a ready file named after the id
    // (definitions::find_named_site), which a look at every file (find_site)
    // is still to confirm; true when it is find_site's own answer.
    bool settled = true;
};

// find_site at the cost of a look at the person's own folder (the first),
// where a ready file there is named after the id; else find_site itself.
[[nodiscard]] QuickFind find_site_quickly(const std::vector<std::string>& folders,
                                          std::string_view id);

}  // namespace site_choice
