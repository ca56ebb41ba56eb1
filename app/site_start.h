// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/settings_files.h"

// Puts the site definition that `settings` choose in force before the window
// is built: found in `folders` (definitions::site_folders) by its id, read
// and compiled, and set in `settings` (definition, site_name, and its roots
// as addresses.search_roots: the person's given roots in place of its links).
// A given root that is an old address of the site is told once on standard
// error. A site that cannot be used is named on standard error with why: for
// --site as a mistake of the command line, whose exit status it gives; for a
// settings file's site=, the built-in site goes on. With no site chosen,
// nothing is read and nothing changes.
[[nodiscard]] std::optional<int> put_site_in_force(SettingsInForce& settings,
                                                   const std::vector<std::string>& folders);
