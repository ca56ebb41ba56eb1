// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/error_line.h"

#include <cstdio>
#include <string>

void write_error_line(std::string_view line) {
    std::string whole(line);
    whole += '\n';
    std::fputs(whole.c_str(), stderr);
    std::fflush(stderr);
}
