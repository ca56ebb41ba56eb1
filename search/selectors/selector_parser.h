// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "search/selectors/selector_list.h"

// The selector compiled, or one line that names what is malformed or not
// supported. Refuses texts longer than Selector::most_length and arguments
// nested deeper than Selector::most_nesting.
[[nodiscard]] std::variant<std::shared_ptr<const SelectorList>, std::string> parse_selector_list(
    std::string_view text);
