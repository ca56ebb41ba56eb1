// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "search/addresses.h"

// The settings files, chenglan/chenglan.conf in the XDG configuration
// folders: the user's ($XDG_CONFIG_HOME, by default ~/.config) first, then
// the system's ($XDG_CONFIG_DIRS, by default /etc/xdg), most important first.
// Read with QSettings, never written.
[[nodiscard]] QStringList settings_file_paths();

// The addresses one file gives; `problem` says why a file that is there
// could not be read, and is empty otherwise.
[[nodiscard]] addresses::GivenAddresses read_settings_file(const QString& path, QString& problem);

// The addresses in force: the command line's, then the environment's, then
// each settings file's, then the fixed ones. Writes a line to standard error
// for each value passed over and each file that could not be read.
[[nodiscard]] addresses::AddressesInUse addresses_in_force(
    const addresses::GivenAddresses& command_line);
