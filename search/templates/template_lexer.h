// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/templates/template.h"

enum class TokenKind { field, dot, identifier, text_literal, number, left_paren, right_paren };

struct Token {
    TokenKind kind = TokenKind::identifier;
    // A field's path as written (".Config.sort"), an identifier's name, or a
    // string literal's text with its escapes decoded.
    std::string text;
    long long number = 0;
};

// One action of a template: its tokens, and how a refusal names it.
struct Action {
    std::vector<Token> tokens;
    // As written, from "{{" to "}}", cut short when long.
    std::string written;
    // Where its "{{" stands, from 1.
    int line = 1;
};

// A template cut into its texts and actions, in order: the trim markers
// already applied to the texts beside them, the comments gone, no text empty.
struct LexedTemplate {
    std::vector<std::variant<std::string, Action>> pieces;
};

// Refuses what no action of ours can hold: an action or comment left open,
// a quoted string left open, a number that is not a whole one, and the
// characters of the constructs we do not read (pipelines, variables).
[[nodiscard]] std::variant<LexedTemplate, TemplateRefusal> lex_template(std::string_view source);

// `written` cut to the length a refusal quotes, on a character's boundary.
[[nodiscard]] std::string quoted_for_refusal(std::string_view written);

// The reason that names a construct of Go's templates that ours do not read:
// uses "with", which is not supported.
[[nodiscard]] std::string unsupported_construct(std::string_view construct);
