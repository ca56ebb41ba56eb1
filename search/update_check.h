// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"

class WindowOperations;

// Runs on the window's thread, before the window is shown: reads the notice
// page and, when it names a version other than ours, says so, shows the
// download-address row and opens the address. A notice that cannot be read
// whole, on either reading, counts as unknown: nothing more is shown or
// opened.
void check_update(WindowOperations& window, const Text& notice_address);

// Whether `address` begins with "http://" or "https://", letters in any case.
[[nodiscard]] bool is_web_address(const Text& address);
