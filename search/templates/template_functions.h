// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "regex/dotnet_regex.h"
#include "search/templates/template_value.h"

// Appends `text` to `out` as far as the rendered size allows, cut on a
// character's boundary; whether all of it went in.
bool append_capped(std::string& out, std::string_view text);

// join: the list's items with `separator` between them, up to the rendered
// size.
[[nodiscard]] Value join_list(const Value& list, const Value& separator);

// re_replace: every match of `pattern` in the subject replaced, the
// replacement written in .NET's dialect ($1, ${name}); `translated` is the
// replacement made ready when the template was parsed, null when it is only
// known now. The subject stays as it was when the engine gives up at its
// limits, or when the result could outgrow the rendered size: each match
// may repeat its groups as often as the replacement names them.
[[nodiscard]] Value replace_matches(const DotnetRegex& pattern, const Value& subject,
                                    const Value& replacement,
                                    const DotnetRegex::Replacement* translated);
