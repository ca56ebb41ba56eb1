// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "regex/dotnet_regex.h"
#include "search/templates/template_fields.h"
#include "search/templates/template_value.h"

// The functions a template may call, with Go's meanings, and the definition
// format's join and re_replace.
enum class Function { all_of, any_of, equal, not_equal, negation, join, replace };

struct Expression {
    // `dot` is the category that "range" stands on.
    enum class Kind { literal, field, dot, call };
    Kind kind = Kind::literal;
    Value literal;
    FieldRef field;
    Function function = Function::all_of;
    std::vector<Expression> arguments;
    // re_replace's pattern, compiled when the template is parsed, and its
    // replacement, translated then too when it is a literal.
    std::optional<DotnetRegex> pattern;
    std::optional<DotnetRegex::Replacement> replacement;
};

struct Node;
using Nodes = std::vector<Node>;

// if, else if, …: the first branch whose condition is true renders.
struct Branch {
    Expression condition;
    Nodes body;
};

// One part of a template. A plain struct rather than a variant of the four:
// GCC 12 takes the variant's moves, inside a vector of itself, for reads of
// uninitialised memory.
struct Node {
    enum class Kind { text, print, choice, range };
    Kind kind = Kind::text;
    // text
    std::string text;
    // print
    Expression value;
    // choice
    std::vector<Branch> branches;
    // range .Categories, with "." each category in turn
    Nodes body;
    // The else of a choice, or of a range for no category.
    Nodes otherwise;
};

struct TemplateTree {
    Nodes nodes;
    bool reads_paging = false;
    std::vector<std::string> results_read;
    bool plain_text = true;
};
