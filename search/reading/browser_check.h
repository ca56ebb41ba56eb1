// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// Whether an answer is a protection service's browser check instead of the
// page asked for: a 403 or 503 that says "cf-mitigated: challenge", or whose
// page is the check's own ("Just a moment..."). Only a browser that runs the
// check's script gets past it, so such an answer is no page without results.
// `header_text`: the response's header lines.
[[nodiscard]] bool is_browser_check(long status, std::string_view header_text,
                                    std::string_view body);
