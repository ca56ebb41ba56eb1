// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Control bytes and DEL (and spaces when asked) as "%" and two hexadecimal
// digits, everything else as written: what may stand in a request line, a
// header line or a diagnostic line without ending it.
[[nodiscard]] std::string escape_request_bytes(std::string_view text, bool escape_space);
