// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// Writes `line` and a line end to standard error in one call, flushed: stdio
// locks the stream for the call, so a line of another thread never cuts into
// it, and it is out even if the program ends right after. Any thread.
void write_error_line(std::string_view line);
