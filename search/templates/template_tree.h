// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <variant>
#include <vector>

#include "search/templates/template_fields.h"
#include "search/templates/template_value.h"

// The functions a template may call, with Go's meanings, and the definition
// format's join.
enum class Function { all_of, any_of, equal, not_equal, negation, join };

struct Expression {
    // `dot` is the category that "range" stands on.
    enum class Kind { literal, field, dot, call };
    Kind kind = Kind::literal;
    Value literal;
    FieldRef field;
    Function function = Function::all_of;
    std::vector<Expression> arguments;
};

struct Node;
using Nodes = std::vector<Node>;

struct TextNode {
    std::string text;
};
struct PrintNode {
    Expression value;
};
// if, else if, …, else: the first branch whose condition is true renders.
struct Branch {
    Expression condition;
    Nodes body;
};
struct ChoiceNode {
    std::vector<Branch> branches;
    Nodes otherwise;
};
// range .Categories, with its else for no category.
struct RangeNode {
    Nodes body;
    Nodes otherwise;
};
struct Node {
    std::variant<TextNode, PrintNode, ChoiceNode, RangeNode> content;
};

struct TemplateTree {
    Nodes nodes;
    bool reads_paging = false;
    std::vector<std::string> results_read;
    bool plain_text = true;
};
