// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_expression.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "search/templates/template_limits.h"

namespace {

struct FunctionName {
    std::string_view name;
    Function function;
};

constexpr std::array<FunctionName, 7> function_names = {{
    {"and", Function::all_of},
    {"or", Function::any_of},
    {"eq", Function::equal},
    {"ne", Function::not_equal},
    {"not", Function::negation},
    {"join", Function::join},
    {"re_replace", Function::replace},
}};

[[nodiscard]] std::optional<Function> function_named(std::string_view name) {
    for (const FunctionName& entry : function_names) {
        if (entry.name == name) return entry.function;
    }
    return std::nullopt;
}

[[nodiscard]] bool is_text_literal(const Expression& expression) {
    return expression.kind == Expression::Kind::literal &&
           expression.literal.kind == Value::Kind::text;
}

// Appended rather than "\"" + std::string(text): GCC 12 at -O3 (the Release
// build) reports that concatenation as a memcpy that may overlap itself, a
// false report (its bug 105329) that -Werror turns into a failed build.
[[nodiscard]] std::string quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// What a call must be given, by Go's rules for its functions and the
// definition format's for join; empty when the arguments will do.
[[nodiscard]] std::string arity_problem(Function function, std::string_view name,
                                        const std::vector<Expression>& arguments) {
    const std::size_t count = arguments.size();
    switch (function) {
        case Function::all_of:
        case Function::any_of:
            if (count >= 1) return {};
            return quoted(name) + " needs at least one argument";
        case Function::equal:
            if (count >= 2) return {};
            return quoted(name) + " needs at least two arguments";
        case Function::not_equal:
            if (count == 2) return {};
            return quoted(name) + " needs two arguments";
        case Function::negation:
            if (count == 1) return {};
            return quoted(name) + " needs one argument";
        case Function::join:
            if (count == 2 && arguments[0].kind == Expression::Kind::field &&
                arguments[0].field.name == FieldName::categories) {
                return {};
            }
            return quoted(name) + " needs .Categories and a separator";
        case Function::replace:
            if (count == 3) return {};
            return quoted(name) + " needs a subject, a pattern and a replacement";
    }
    return {};
}

class CommandParser {
  public:
    CommandParser(std::span<const Token> tokens, bool in_range, TemplateTree& tree)
        : tokens_(tokens), in_range_(in_range), tree_(tree) {}

    std::variant<Expression, std::string> whole() {
        Expression expression;
        if (!command(expression, 0)) return std::move(reason_);
        if (at_ < tokens_.size()) return std::string("has a \")\" that closes nothing");
        return expression;
    }

  private:
    [[nodiscard]] bool at_command_end() const {
        return at_ == tokens_.size() || tokens_[at_].kind == TokenKind::right_paren;
    }

    bool command(Expression& out, int depth) {
        if (at_command_end()) return fail("has an empty command where a value should stand");
        const Token& first = tokens_[at_];
        if (first.kind == TokenKind::identifier) {
            if (const auto function = function_named(first.text)) {
                ++at_;
                return call(*function, first.text, out, depth);
            }
        }
        if (!operand(out, depth)) return false;
        if (at_command_end()) return true;
        return fail("gives arguments to " +
                    quoted(first.kind == TokenKind::left_paren ? std::string_view("(…)")
                                                               : std::string_view(first.text)) +
                    ", which is not a function");
    }

    bool call(Function function, std::string_view name, Expression& out, int depth) {
        out.kind = Expression::Kind::call;
        out.function = function;
        while (!at_command_end()) {
            Expression argument;
            if (!operand(argument, depth)) return false;
            out.arguments.push_back(std::move(argument));
        }
        const std::string problem = arity_problem(function, name, out.arguments);
        if (!problem.empty()) return fail(problem);
        return function != Function::replace || prepare_replace(out);
    }

    // The pattern is compiled here, once, so that a pattern .NET would not
    // take refuses the template rather than a search.
    bool prepare_replace(Expression& call) {
        const Expression& pattern = call.arguments[1];
        if (!is_text_literal(pattern)) {
            return fail("\"re_replace\" needs its pattern as a quoted string");
        }
        auto compiled = DotnetRegex::compile(pattern.literal.text);
        if (const auto* why = std::get_if<std::string>(&compiled)) {
            return fail("has the pattern " + quoted(pattern.literal.text) +
                        ", which cannot be used: " + *why);
        }
        call.pattern = std::move(std::get<DotnetRegex>(compiled));
        const Expression& replacement = call.arguments[2];
        if (!is_text_literal(replacement)) return true;
        auto translated = call.pattern->translate_replacement(replacement.literal.text);
        if (const auto* why = std::get_if<std::string>(&translated)) {
            return fail("has the replacement " + quoted(replacement.literal.text) +
                        ", which cannot be used: " + *why);
        }
        call.replacement = std::move(std::get<DotnetRegex::Replacement>(translated));
        return true;
    }

    bool operand(Expression& out, int depth) {
        const Token& token = tokens_[at_++];
        switch (token.kind) {
            case TokenKind::identifier:
                return named_operand(token.text, out);
            case TokenKind::field:
                return field(token.text, out);
            case TokenKind::dot:
                if (!in_range_) {
                    return fail("reads \".\", which stands for a category only inside \"range\"");
                }
                out.kind = Expression::Kind::dot;
                return true;
            case TokenKind::text_literal:
                out.literal = text_value(token.text);
                return true;
            case TokenKind::number:
                out.literal = number_value(token.number);
                return true;
            case TokenKind::left_paren:
                return parenthesised(out, depth + 1);
            case TokenKind::right_paren:
                break;
        }
        return fail("has a \")\" that closes nothing");
    }

    bool parenthesised(Expression& out, int depth) {
        if (depth > template_limits::max_call_depth) {
            return fail("nests more than " + std::to_string(template_limits::max_call_depth) +
                        " parentheses inside one another");
        }
        if (!command(out, depth)) return false;
        if (at_ == tokens_.size()) return fail("has a \"(\" that is not closed");
        ++at_;
        return true;
    }

    bool named_operand(const std::string& name, Expression& out) {
        if (name == "true" || name == "false") {
            out.literal = truth_value(name == "true");
            return true;
        }
        if (function_named(name)) {
            return fail("passes " + quoted(name) +
                        " as an argument; a call as an argument goes in parentheses");
        }
        if (name == "if" || name == "else" || name == "end" || name == "range") {
            return fail("has " + quoted(name) + " where a value should stand");
        }
        return fail(unsupported_construct(name));
    }

    bool field(const std::string& path, Expression& out) {
        const auto field = field_from_path(path);
        if (!field) {
            return fail("reads " + quoted(path) +
                        ", which is not one of the values a template can read");
        }
        if (in_range_) {
            return fail("reads " + quoted(path) +
                        " inside \"range\", where only \".\" (the category) can be read");
        }
        if (is_paging(field->name)) tree_.reads_paging = true;
        auto& results = tree_.results_read;
        if (field->name == FieldName::result &&
            std::find(results.begin(), results.end(), field->key) == results.end()) {
            results.push_back(field->key);
        }
        out.kind = Expression::Kind::field;
        out.field = *field;
        return true;
    }

    bool fail(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    std::span<const Token> tokens_;
    std::size_t at_ = 0;
    bool in_range_ = false;
    TemplateTree& tree_;
    std::string reason_;
};

}  // namespace

std::variant<Expression, std::string> parse_command(std::span<const Token> tokens, bool in_range,
                                                    TemplateTree& tree) {
    return CommandParser(tokens, in_range, tree).whole();
}
