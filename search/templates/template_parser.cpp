// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_parser.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "search/templates/template_expression.h"
#include "search/templates/template_lexer.h"
#include "search/templates/template_limits.h"

namespace {

// An "if" or "range" whose "end" has not come yet.
struct OpenBlock {
    Node node;
    bool in_else = false;
    std::string written;
    int line = 1;
};

[[nodiscard]] bool is_keyword(const Action& action, std::string_view keyword, std::size_t at = 0) {
    return action.tokens.size() > at && action.tokens[at].kind == TokenKind::identifier &&
           action.tokens[at].text == keyword;
}

class TreeBuilder {
  public:
    void text(std::string text) {
        Node node;
        node.text = std::move(text);
        current().push_back(std::move(node));
    }

    bool action(const Action& action) {
        action_ = &action;
        if (is_keyword(action, "if")) return open_if(action);
        if (is_keyword(action, "else")) return other_branch(action);
        if (is_keyword(action, "end")) return close(action);
        if (is_keyword(action, "range")) return open_range(action);
        auto printed = command(action.tokens);
        if (!printed) return false;
        Node node;
        node.kind = Node::Kind::print;
        node.value = std::move(*printed);
        current().push_back(std::move(node));
        return true;
    }

    std::variant<TemplateTree, TemplateRefusal> finish() {
        if (!open_.empty()) {
            return TemplateRefusal{open_.back().written, open_.back().line,
                                   "is not closed by \"{{ end }}\""};
        }
        return std::move(tree_);
    }

    TemplateRefusal refusal() { return std::move(*refusal_); }

  private:
    Nodes& current() {
        if (open_.empty()) return tree_.nodes;
        Node& node = open_.back().node;
        if (open_.back().in_else) return node.otherwise;
        return node.kind == Node::Kind::range ? node.body : node.branches.back().body;
    }

    // Inside a range's body "." is a category; in its else, as in Go, it is
    // what it was outside.
    [[nodiscard]] bool in_range_body() const {
        for (const OpenBlock& block : open_) {
            if (block.node.kind == Node::Kind::range && !block.in_else) return true;
        }
        return false;
    }

    std::optional<Expression> command(std::span<const Token> tokens) {
        auto parsed = parse_command(tokens, in_range_body(), tree_);
        if (auto* reason = std::get_if<std::string>(&parsed)) {
            refuse(std::move(*reason));
            return std::nullopt;
        }
        return std::move(std::get<Expression>(parsed));
    }

    bool open_block(OpenBlock block) {
        if (open_.size() >= static_cast<std::size_t>(template_limits::max_block_depth)) {
            return refuse("opens more than " + std::to_string(template_limits::max_block_depth) +
                          " \"if\" and \"range\" blocks inside one another");
        }
        block.written = action_->written;
        block.line = action_->line;
        open_.push_back(std::move(block));
        return true;
    }

    bool open_if(const Action& action) {
        if (action.tokens.size() == 1) return refuse("has \"if\" with no condition");
        auto condition = command(std::span(action.tokens).subspan(1));
        if (!condition) return false;
        OpenBlock block;
        block.node.kind = Node::Kind::choice;
        block.node.branches.push_back(Branch{std::move(*condition), {}});
        return open_block(std::move(block));
    }

    bool open_range(const Action& action) {
        if (action.tokens.size() == 1) return refuse("has \"range\" with nothing to range over");
        auto list = command(std::span(action.tokens).subspan(1));
        if (!list) return false;
        if (list->kind != Expression::Kind::field || list->field.name != FieldName::categories) {
            return refuse("ranges over something other than .Categories");
        }
        OpenBlock block;
        block.node.kind = Node::Kind::range;
        return open_block(std::move(block));
    }

    bool other_branch(const Action& action) {
        if (open_.empty()) return refuse("has \"else\" with no \"if\" or \"range\" open");
        if (open_.back().in_else) return refuse("has a second \"else\" for the same block");
        const bool else_if = is_keyword(action, "if", 1);
        if (!else_if) {
            if (action.tokens.size() > 1) return refuse("has more after \"else\" than \"if\"");
            open_.back().in_else = true;
            return true;
        }
        if (open_.back().node.kind == Node::Kind::range) {
            return refuse("has \"else if\" in a \"range\"");
        }
        if (action.tokens.size() == 2) return refuse("has \"else if\" with no condition");
        auto condition = command(std::span(action.tokens).subspan(2));
        if (!condition) return false;
        open_.back().node.branches.push_back(Branch{std::move(*condition), {}});
        return true;
    }

    bool close(const Action& action) {
        if (action.tokens.size() > 1) return refuse("has more after \"end\"");
        if (open_.empty()) return refuse("has \"end\" with no \"if\" or \"range\" open");
        Node node = std::move(open_.back().node);
        open_.pop_back();
        current().push_back(std::move(node));
        return true;
    }

    bool refuse(std::string reason) {
        refusal_ = TemplateRefusal{action_->written, action_->line, std::move(reason)};
        return false;
    }

    TemplateTree tree_;
    std::vector<OpenBlock> open_;
    const Action* action_ = nullptr;
    std::optional<TemplateRefusal> refusal_;
};

}  // namespace

std::variant<TemplateTree, TemplateRefusal> parse_template_tree(std::string_view source) {
    if (source.size() > template_limits::max_source_size) {
        return TemplateRefusal{
            quoted_for_refusal(source), 1,
            "is " + std::to_string(source.size()) + " bytes long, more than the " +
                std::to_string(template_limits::max_source_size) + " a template may be"};
    }
    auto lexed = lex_template(source);
    if (auto* refusal = std::get_if<TemplateRefusal>(&lexed)) return std::move(*refusal);
    TreeBuilder builder;
    for (auto& piece : std::get<LexedTemplate>(lexed).pieces) {
        if (auto* text = std::get_if<std::string>(&piece)) {
            builder.text(std::move(*text));
        } else if (!builder.action(std::get<Action>(piece))) {
            return builder.refusal();
        }
    }
    auto finished = builder.finish();
    if (auto* tree = std::get_if<TemplateTree>(&finished)) {
        // A comment is an action too: its template is not its text as written.
        tree->plain_text = source.find("{{") == std::string_view::npos;
    }
    return finished;
}
