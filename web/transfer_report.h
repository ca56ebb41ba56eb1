// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "web/fetch_outcome.h"

// Diagnostics on demand: with CHENGLAN_DEBUG set and not empty, every
// transfer that does not end answered leaves one line on standard error.
// Without it nothing is written.

// Whether CHENGLAN_DEBUG asks for the lines. Read once, at the first call:
// any thread may ask, and nothing may change the environment under a read.
[[nodiscard]] bool transfer_reports_on();

// The line for one transfer, ending in "\n": the address, how it ended, the
// transport's own words for why, and how many bytes (head and body) came in.
// Control bytes in the address and the text are escaped, so the line stays
// one line.
[[nodiscard]] std::string transfer_report(std::string_view url, FetchOutcome outcome,
                                          std::string_view reason, std::size_t bytes_read);

// Writes the line for one transfer to standard error when the lines are
// asked for. One write per line: lines of transfers on other threads never
// cut into it.
void report_transfer(std::string_view url, FetchOutcome outcome, std::string_view reason,
                     std::size_t bytes_read);
