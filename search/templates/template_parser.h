// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>
#include <variant>

#include "search/templates/template.h"
#include "search/templates/template_tree.h"

// The template's tree, or the first construct in it that we do not read,
// with its line.
[[nodiscard]] std::variant<TemplateTree, TemplateRefusal> parse_template_tree(
    std::string_view source);
