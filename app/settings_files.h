// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "search/addresses.h"

// The settings files, chenglan/chenglan.conf in the XDG configuration
// folders: the user's ($XDG_CONFIG_HOME, by default ~/.config) first, then
// the system's ($XDG_CONFIG_DIRS, by default /etc/xdg), most important first.
// Read as search/settings_file.h says, never written.
[[nodiscard]] QStringList settings_file_paths();

// The addresses one file gives; a missing file gives none. `problems` gets
// a line (without line end) for a file that is there but cannot be read, and
// for each line of it that is passed over.
[[nodiscard]] addresses::GivenAddresses read_settings_file(const QString& path,
                                                           std::vector<std::string>& problems);

// The addresses in force: the command line's, then the environment's, then
// each settings file's, then the fixed ones. Writes a line to standard error
// for each value passed over and each file that could not be read.
[[nodiscard]] addresses::AddressesInUse addresses_in_force(
    const addresses::GivenAddresses& command_line);
