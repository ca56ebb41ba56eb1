// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/site_start.h"

#include <variant>

#include "app/error_line.h"
#include "search/site_choice.h"

namespace {

constexpr int usage_error = 2;

using Compiled = std::shared_ptr<const reading::CompiledSite>;

}  // namespace

SiteOption read_site_option(const std::string& id, const std::vector<std::string>& folders) {
    if (id.empty()) return {};
    site_choice::QuickFind quick = site_choice::find_site_quickly(folders, id);
    if (const std::string* why = std::get_if<std::string>(&quick.found)) {
        write_error_line("chenglan: option --site: " + *why);
        write_error_line("Try 'chenglan --help'.");
        return {.site = nullptr, .settled = true, .exit_code = usage_error};
    }
    return {.site = std::get<Compiled>(std::move(quick.found)),
            .settled = quick.settled,
            .exit_code = std::nullopt};
}

void put_site_in_force(SettingsInForce& settings, const SiteOption& from_command_line) {
    const SiteSetting& chosen_id = settings.site;
    if (chosen_id.id.empty()) return;
    Compiled site = from_command_line.site;
    settings.site_settled = from_command_line.settled;
    if (site == nullptr) {
        site_choice::QuickFind quick =
            site_choice::find_site_quickly(settings.site_folders, chosen_id.id);
        settings.site_settled = quick.settled;
        auto& found = quick.found;
        if (const std::string* why = std::get_if<std::string>(&found)) {
            write_error_line("chenglan: site=" + chosen_id.id + " in " + chosen_id.file +
                             " cannot be used: " + *why + "; the built-in site is searched");
            settings.site = {};
            return;
        }
        site = std::get<Compiled>(std::move(found));
    }
    const auto values = settings.site_settings.find(chosen_id.id);
    std::vector<Text> given;
    if (settings.root_source != RootSource::placeholder) given = settings.addresses.search_roots;
    site_choice::ChosenSite chosen = site_choice::chosen_site(
        std::move(site),
        values == settings.site_settings.end() ? reading::SettingValues{} : values->second, given);
    for (const std::string& line : chosen.told) write_error_line(line);
    settings.addresses.search_roots = std::move(chosen.site.roots);
    settings.definition = std::move(chosen.site.definition);
    settings.site_name = std::move(chosen.name);
}
