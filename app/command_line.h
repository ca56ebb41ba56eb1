// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
    // Set when the program answers and ends without a window: 0 with
    // `message` for standard output, 2 with one line for standard error.
    std::optional<int> exit_code;
    std::string message;
};

// `arguments` as the process got them, the program's own name first.
[[nodiscard]] CommandLine read_command_line(const QStringList& arguments);
[[nodiscard]] QStringList arguments_of(int argc, char** argv);

// Writes the answer of a command line that ends the program; gives its exit
// code.
int answer(const CommandLine& command_line);
