// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_render.h"

#include <string_view>
#include <utility>

#include "search/templates/template_functions.h"

namespace {

class Renderer {
  public:
    explicit Renderer(const TemplateValues& values) : values_(values) {}

    std::string run(const Nodes& nodes) {
        render(nodes, nullptr);
        return std::move(out_);
    }

  private:
    // `dot` is the category a range stands on, null outside one.
    void render(const Nodes& nodes, const std::string* dot) {
        for (const Node& node : nodes) {
            if (full_) return;
            switch (node.kind) {
                case Node::Kind::text:
                    append(node.text);
                    break;
                case Node::Kind::print:
                    append(text_of(evaluate(node.value, dot)));
                    break;
                case Node::Kind::choice:
                    render_choice(node, dot);
                    break;
                case Node::Kind::range:
                    render_range(node, dot);
                    break;
            }
        }
    }

    void render_choice(const Node& node, const std::string* dot) {
        for (const Branch& branch : node.branches) {
            if (is_true(evaluate(branch.condition, dot))) {
                render(branch.body, dot);
                return;
            }
        }
        render(node.otherwise, dot);
    }

    void render_range(const Node& node, const std::string* dot) {
        if (values_.categories.empty()) {
            render(node.otherwise, dot);
            return;
        }
        for (const std::string& category : values_.categories) {
            if (full_) return;
            render(node.body, &category);
        }
    }

    void append(std::string_view text) {
        if (!append_capped(out_, text)) full_ = true;
    }

    Value evaluate(const Expression& expression, const std::string* dot) {
        switch (expression.kind) {
            case Expression::Kind::literal:
                return expression.literal;
            case Expression::Kind::field:
                return read_field(expression.field, values_);
            case Expression::Kind::dot:
                return dot == nullptr ? Value{} : text_value(*dot);
            case Expression::Kind::call:
                return call(expression, dot);
        }
        return {};
    }

    // and and or stop at the argument that decides, as Go's do, and give
    // that argument itself rather than a truth.
    Value call(const Expression& expression, const std::string* dot) {
        const auto& arguments = expression.arguments;
        switch (expression.function) {
            case Function::all_of:
            case Function::any_of: {
                const bool stop_at = expression.function == Function::any_of;
                Value last;
                for (const Expression& argument : arguments) {
                    last = evaluate(argument, dot);
                    if (is_true(last) == stop_at) break;
                }
                return last;
            }
            case Function::equal: {
                const Value first = evaluate(arguments[0], dot);
                for (std::size_t i = 1; i < arguments.size(); ++i) {
                    if (values_equal(first, evaluate(arguments[i], dot))) return truth_value(true);
                }
                return truth_value(false);
            }
            case Function::not_equal:
                return truth_value(
                    !values_equal(evaluate(arguments[0], dot), evaluate(arguments[1], dot)));
            case Function::negation:
                return truth_value(!is_true(evaluate(arguments[0], dot)));
            case Function::join:
                return join_list(evaluate(arguments[0], dot), evaluate(arguments[1], dot));
            case Function::replace:
                return replace_matches(*expression.pattern, evaluate(arguments[0], dot),
                                       evaluate(arguments[2], dot),
                                       expression.replacement ? &*expression.replacement : nullptr);
        }
        return {};
    }

    const TemplateValues& values_;
    std::string out_;
    bool full_ = false;
};

}  // namespace

std::string render_tree(const TemplateTree& tree, const TemplateValues& values) {
    return Renderer(values).run(tree.nodes);
}
