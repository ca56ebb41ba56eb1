// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "search/templates/template_value.h"

// Appends `text` to `out` as far as the rendered size allows, cut on a
// character's boundary; whether all of it went in.
bool append_capped(std::string& out, std::string_view text);

// join: the list's items with `separator` between them, up to the rendered
// size.
[[nodiscard]] Value join_list(const Value& list, const Value& separator);
