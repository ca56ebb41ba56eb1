// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>

#include "search/reading/compiled_site.h"

// Reading one selection (a field, an error message, a download selector)
// from a page, as the definition format reads it: the element its selector
// finds (or the element it starts from), then what `remove` takes out of it
// for good, then the first `case` that matches, else the attribute or the
// text as shown; or the `text` template in place of all that; then the
// filters. A selection that finds nothing gives its default, or the empty
// text when it is optional.
namespace reading {

// Where a selection starts: an element, and the elements merged into it
// (a row's `after` rows), searched in that order.
using Scope = std::span<HtmlNode* const>;

// The value, or nothing when it is missing and neither optional nor given a
// default.
[[nodiscard]] std::optional<std::string> read_selection(const CompiledSelection& selection,
                                                        Scope scope, const TemplateValues& values);

}  // namespace reading
