// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "search/addresses.h"

// What the command line asks for. Read before the window system starts, so
// that --help, --version and a mistake are answered without a display; Qt's
// own options (-platform and the rest) are let through to it untouched.
struct CommandLine {
    // The addresses given as options, already checked: a value that is not
    // a web address is a mistake.
    addresses::GivenAddresses addresses;
    // false when --no-update-check is given; nothing otherwise, so that the
    // settings files may decide.
    std::optional<bool> update_check;
    // --site ID: the id of the site definition to search; empty when not
    // given, so that the settings files may choose one.
    std::string site;
    // --list-sites: the program lists the site definitions and ends, with
    // no window. Read by main, which reads the folders' variables while it
    // is the only thread.
    bool list_sites = false;
    // Qt's -platform and -display options, as given; empty when not given.
    QString platform;
    QString display;
    // Set when the program answers and ends without a window: 0 with
    // `message` for standard output, 2 for a mistake, with a line naming it
    // and a line pointing to --help for standard error. A command line with
    // a mistake anywhere is refused, whatever else it asks for.
    std::optional<int> exit_code;
    std::string message;
};

// `arguments` as the process got them, the program's own name first.
[[nodiscard]] CommandLine read_command_line(const QStringList& arguments);
[[nodiscard]] QStringList arguments_of(int argc, char** argv);

// Writes the answer of a command line that ends the program; gives its exit
// code.
int answer(const CommandLine& command_line);
