// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "search/addresses.h"
#include "search/search_site.h"
#include "search/settings_file.h"

// The settings files, chenglan/chenglan.conf in the XDG configuration
// folders: the user's ($XDG_CONFIG_HOME, by default ~/.config) first, then
// the system's ($XDG_CONFIG_DIRS, by default /etc/xdg), most important first.
// Read as search/settings_file.h says, never written.
[[nodiscard]] QStringList settings_file_paths();

// What one file gives; a missing file gives nothing. `problems` gets a line
// (without line end) for a file that is there but cannot be read, naming the
// system's reason, for each line of it that is passed over, and for a file
// that is not read at all: anything but a regular file (a FIFO, a device) and
// a file larger than settings_file::size_limit are skipped without waiting on them.
[[nodiscard]] settings_file::Reading read_settings_file(const QString& path,
                                                        std::vector<std::string>& problems);

// Where the search root in force was given.
enum class RootSource { placeholder, command_line, environment, settings_file };

// Whether searched keywords are kept. Off unless a settings file turns it
// on; a system's file that turns it off keeps it off whatever the user's
// says, and the window then offers no way to turn it on.
struct HistorySetting {
    bool on = false;
    bool kept_off = false;
};

// Where the site definition chosen was chosen.
enum class SiteSource { none, command_line, settings_file };

// The site definition chosen by its id: --site, else the first settings
// file that gives site=.
struct SiteSetting {
    // Empty for the built-in site.
    std::string id;
    SiteSource source = SiteSource::none;
    // The settings file that chose it.
    std::string file;
};

// The settings in force.
struct SettingsInForce {
    addresses::AddressesInUse addresses;
    // Whether the notice page is read at start-up to look for a new version.
    bool update_check = true;
    RootSource root_source = RootSource::placeholder;
    HistorySetting history;
    // The user's settings file, the one the window writes.
    std::string user_file;
    // Where the searched keywords are kept: $XDG_STATE_HOME/chenglan, by
    // default ~/.local/state/chenglan; empty when there is no home.
    std::string history_folder;
    SiteSetting site;
    // Where site definitions are read from (definitions::site_folders), most
    // important first.
    std::vector<std::string> site_folders;
    // Each site's [site:ID] settings; for a name that several files set, the
    // most important file's value.
    settings_file::SiteSettings site_settings;
    // The site definition the searches read, once start-up has found and
    // compiled it (addresses.search_roots are then its roots), with its name
    // as the window shows it; none for the built-in site.
    std::optional<DefinitionSite> definition;
    std::string site_name;
    // false when `definition` was found by its file's name alone, and a look
    // at every file is still to confirm it is the one in force.
    bool site_settled = true;
};

// Each setting is taken from the first place that gives it: the command
// line's `addresses`, `update_check` and `site`, then the environment's addresses,
// then each settings file, most important first, then the fixed values
// (update check on). Writes a line to standard error for each value passed
// over and each file that could not be read.
[[nodiscard]] SettingsInForce settings_in_force(const addresses::GivenAddresses& command_line,
                                                std::optional<bool> update_check,
                                                const std::string& site = {});
