// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <variant>

#include "search/templates/template_lexer.h"
#include "search/templates/template_tree.h"

// One command of an action: a value, or a function and its arguments, any of
// which may be a parenthesised command. `in_range` says whether "." is a
// category here; inside range no other value may be read, as in Go, where
// the dot is then the category and has no fields. The fields it reads are
// noted in `tree` (paging, .Result names). The reason is why it cannot be
// read, worded to follow the action it stands in.
[[nodiscard]] std::variant<Expression, std::string> parse_command(std::span<const Token> tokens,
                                                                  bool in_range,
                                                                  TemplateTree& tree);
