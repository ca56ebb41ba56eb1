// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/site_start.h"

#include <variant>

#include "app/error_line.h"
#include "search/site_choice.h"

namespace {

constexpr int usage_error = 2;

}  // namespace

std::optional<int> put_site_in_force(SettingsInForce& settings,
                                     const std::vector<std::string>& folders) {
    const SiteSetting& site = settings.site;
    if (site.id.empty()) return std::nullopt;
    const auto values = settings.site_settings.find(site.id);
    std::vector<Text> given;
    if (settings.root_source != RootSource::placeholder) given = settings.addresses.search_roots;
    auto found = site_choice::find_chosen_site(
        folders, site.id,
        values == settings.site_settings.end() ? reading::SettingValues{} : values->second, given);
    if (const std::string* why = std::get_if<std::string>(&found)) {
        if (site.source == SiteSource::command_line) {
            write_error_line("chenglan: option --site: " + *why);
            write_error_line("Try 'chenglan --help'.");
            return usage_error;
        }
        write_error_line("chenglan: site=" + site.id + " in " + site.file +
                         " cannot be used: " + *why + "; the built-in site is searched");
        settings.site = {};
        return std::nullopt;
    }
    site_choice::ChosenSite& chosen = std::get<site_choice::ChosenSite>(found);
    for (const std::string& line : chosen.told) write_error_line(line);
    settings.addresses.search_roots = std::move(chosen.site.roots);
    settings.definition = std::move(chosen.site.definition);
    settings.site_name = std::move(chosen.name);
    return std::nullopt;
}
