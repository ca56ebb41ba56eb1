// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings_files.h"
#include "search/reading/compiled_site.h"

// The site --site names, checked as the command line's other values are,
// before anything else: found in `folders` (definitions::site_folders) by
// its id, read and compiled. A site that cannot be used is named on
// standard error, with why, as a mistake of the command line.
struct SiteOption {
    std::shared_ptr<const reading::CompiledSite> site;
    // false while a look at every file is still to confirm `site`
    // (site_choice::find_site_quickly).
    bool settled = true;
    // Set, to 2, when the program ends.
    std::optional<int> exit_code;
};
[[nodiscard]] SiteOption read_site_option(const std::string& id,
                                          const std::vector<std::string>& folders);

// Puts the site definition that `settings` choose in force before the window
// is built: `from_command_line` when --site gave one, else the site a
// settings file's site= names, found in settings.site_folders, read and
// compiled. It is set in `settings` (definition, site_name, and its roots as
// addresses.search_roots: the person's given roots in place of its links);
// a given root that is an old address of the site is told once on standard
// error. Only the folders and a file named after the id are looked at where
// that finds the site (settings.site_settled is then false: the window has a
// look at every file once it is shown). A settings file's site that cannot be used is named on
// standard error, with why, and the built-in site goes on. With no site chosen, nothing is read and
// nothing changes.
void put_site_in_force(SettingsInForce& settings, const SiteOption& from_command_line);
