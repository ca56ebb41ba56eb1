// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// One filter of a site definition as the file writes it: its name, its
// arguments (none, one for a scalar, several for a list, each as written;
// any of them may be a template) and the line it stands on, for refusals.
struct WrittenFilter {
    std::string name;
    std::vector<std::string> args;
    int line = 0;
};
