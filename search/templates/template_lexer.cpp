// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_lexer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <utility>

#include "search/templates/template_limits.h"
#include "search/templates/template_literal.h"

namespace {

constexpr std::string_view left_delimiter = "{{";
constexpr std::string_view right_delimiter = "}}";
constexpr std::string_view comment_open = "/*";
constexpr std::string_view comment_close = "*/";

// White space as Go's templates trim it.
[[nodiscard]] bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

[[nodiscard]] bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

[[nodiscard]] bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Setting names in definitions hold hyphens and may start with a digit
// (.Config.sort-by, .Config.2fa), so a field's parts take both.
[[nodiscard]] bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '-'; }

[[nodiscard]] int count_lines(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The bytes of the character that starts `text`, for naming it.
[[nodiscard]] std::string_view first_character(std::string_view text) {
    std::size_t length = 1;
    while (length < text.size() && length < 4 &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return text.substr(0, length);
}

// Reads a template from its start to its end, one text and one action at a
// time; the first refusal stops it.
class Lexer {
  public:
    explicit Lexer(std::string_view source) : source_(source) {}

    std::variant<LexedTemplate, TemplateRefusal> run() {
        while (at_ < source_.size()) {
            const std::size_t open = source_.find(left_delimiter, at_);
            add_text(source_.substr(at_, open == std::string_view::npos ? open : open - at_));
            if (open == std::string_view::npos) break;
            if (!action(open)) return std::move(*refusal_);
        }
        return std::move(lexed_);
    }

  private:
    void add_text(std::string_view text) {
        line_ += count_lines(text);
        at_ += text.size();
        if (trim_next_) {
            while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
            trim_next_ = false;
        }
        text_before_action_ = !text.empty();
        if (text_before_action_) lexed_.pieces.emplace_back(std::string(text));
    }

    // "{{- " takes the white space at the end of the text right before it,
    // which may be none: a comment or action in between stops it.
    void trim_previous_text() {
        if (!text_before_action_) return;
        auto& text = std::get<std::string>(lexed_.pieces.back());
        while (!text.empty() && is_space(text.back())) text.pop_back();
        if (text.empty()) lexed_.pieces.pop_back();
    }

    [[nodiscard]] bool at_right_trim(std::size_t at) const {
        return at + 1 < source_.size() && is_space(source_[at]) && source_[at + 1] == '-' &&
               source_.substr(at + 2).starts_with(right_delimiter);
    }

    bool action(std::size_t open) {
        open_ = open;
        std::size_t at = open + left_delimiter.size();
        if (at + 1 < source_.size() && source_[at] == '-' && is_space(source_[at + 1])) {
            at += 2;
            trim_previous_text();
        }
        Action action;
        action.line = line_;
        const bool read =
            source_.substr(at).starts_with(comment_open) ? comment(at) : tokens(at, action);
        if (!read) return false;
        action.written = quoted_for_refusal(source_.substr(open, at_ - open));
        line_ += count_lines(source_.substr(open, at_ - open));
        if (!is_comment_) lexed_.pieces.emplace_back(std::move(action));
        return true;
    }

    // After "*/" only the closing delimiter may stand.
    bool comment(std::size_t at) {
        is_comment_ = true;
        const std::size_t close = source_.find(comment_close, at + comment_open.size());
        if (close == std::string_view::npos) {
            return refuse("has a comment that is not closed by \"*/\"");
        }
        if (!close_action(close + comment_close.size())) {
            return refuse("has more than a comment between its \"{{\" and \"}}\"");
        }
        return true;
    }

    // Ends the action when its closing delimiter, with or without a trim
    // marker, stands at `at`.
    bool close_action(std::size_t at) {
        if (source_.substr(at).starts_with(right_delimiter)) {
            at_ = at + right_delimiter.size();
            trim_next_ = false;
            return true;
        }
        if (at_right_trim(at)) {
            at_ = at + 2 + right_delimiter.size();
            trim_next_ = true;
            return true;
        }
        return false;
    }

    bool tokens(std::size_t at, Action& action) {
        is_comment_ = false;
        while (true) {
            if (at >= source_.size()) return refuse("is not closed by \"}}\"");
            if (close_action(at)) {
                if (action.tokens.empty()) return refuse("has nothing in it");
                return true;
            }
            if (is_space(source_[at])) {
                ++at;
                continue;
            }
            // Go reads "(…).Name" as a field of the parenthesised value; we do
            // not, and would otherwise take it for another argument.
            if (source_[at] == '.' && !action.tokens.empty() &&
                action.tokens.back().kind == TokenKind::right_paren && source_[at - 1] == ')') {
                return refuse("reads a field of a parenthesised value, which is not supported");
            }
            const auto next = token(at);
            if (!next) return false;
            action.tokens.push_back(next->first);
            at = next->second;
        }
    }

    // The token that starts at `at` and where the one after it may start.
    std::optional<std::pair<Token, std::size_t>> token(std::size_t at) {
        const char c = source_[at];
        if (c == '(' || c == ')') {
            return std::pair{
                Token{c == '(' ? TokenKind::left_paren : TokenKind::right_paren, {}, 0}, at + 1};
        }
        if (c == '"') return quoted(at);
        if (c == '`') return raw(at);
        if (c == '.') return field(at);
        if (is_digit(c) ||
            ((c == '-' || c == '+') && at + 1 < source_.size() && is_digit(source_[at + 1]))) {
            return number(at);
        }
        if (is_letter(c)) {
            std::size_t end = at;
            while (end < source_.size() && (is_letter(source_[end]) || is_digit(source_[end]))) {
                ++end;
            }
            return std::pair{
                Token{TokenKind::identifier, std::string(source_.substr(at, end - at)), 0}, end};
        }
        if (c == '$') {
            std::size_t end = at + 1;
            while (end < source_.size() && (is_letter(source_[end]) || is_digit(source_[end]))) {
                ++end;
            }
            refuse(unsupported_construct(source_.substr(at, end - at)));
            return std::nullopt;
        }
        if (source_.substr(at).starts_with(":=")) {
            refuse(unsupported_construct(":="));
            return std::nullopt;
        }
        refuse(unsupported_construct(first_character(source_.substr(at))));
        return std::nullopt;
    }

    std::optional<std::pair<Token, std::size_t>> quoted(std::size_t at) {
        std::size_t end = at + 1;
        while (end < source_.size() && source_[end] != '"' && source_[end] != '\n') {
            if (source_[end] == '\\' && end + 1 < source_.size() && source_[end + 1] != '\n') ++end;
            ++end;
        }
        if (end >= source_.size() || source_[end] != '"') {
            refuse("has a quoted string that is not closed on its line");
            return std::nullopt;
        }
        const std::string_view body = source_.substr(at + 1, end - at - 1);
        return std::pair{Token{TokenKind::text_literal, decode_go_quoted(body), 0}, end + 1};
    }

    std::optional<std::pair<Token, std::size_t>> raw(std::size_t at) {
        const std::size_t end = source_.find('`', at + 1);
        if (end == std::string_view::npos) {
            refuse("has a raw string that is not closed by \"`\"");
            return std::nullopt;
        }
        const std::string_view body = source_.substr(at + 1, end - at - 1);
        return std::pair{Token{TokenKind::text_literal, decode_go_raw(body), 0}, end + 1};
    }

    // A lone "." or a path of names, each after a ".".
    std::optional<std::pair<Token, std::size_t>> field(std::size_t at) {
        std::size_t end = at;
        while (end + 1 < source_.size() && source_[end] == '.' && is_name_char(source_[end + 1])) {
            ++end;
            while (end < source_.size() && is_name_char(source_[end])) ++end;
        }
        if (end == at) return std::pair{Token{TokenKind::dot, ".", 0}, at + 1};
        return std::pair{Token{TokenKind::field, std::string(source_.substr(at, end - at)), 0},
                         end};
    }

    // Whole decimal numbers only; Go's other forms (1.5, 0x1F, 1e3, 'a') are
    // refused rather than misread.
    std::optional<std::pair<Token, std::size_t>> number(std::size_t at) {
        std::size_t end = at + 1;
        while (end < source_.size() &&
               (is_name_char(source_[end]) || source_[end] == '.' || source_[end] == '+')) {
            ++end;
        }
        const std::string_view written = source_.substr(at, end - at);
        long long value = 0;
        const char* first = written.data() + (written.front() == '+' ? 1 : 0);
        const char* last = written.data() + written.size();
        const auto [stop, error] = std::from_chars(first, last, value);
        if (error == std::errc::result_out_of_range) {
            refuse("has the number \"" + std::string(written) + "\", which is too large");
            return std::nullopt;
        }
        if (error != std::errc{} || stop != last) {
            refuse("has the number \"" + std::string(written) +
                   "\", which is not a whole decimal number");
            return std::nullopt;
        }
        return std::pair{Token{TokenKind::number, std::string(written), value}, end};
    }

    bool refuse(std::string reason) {
        const std::size_t close = source_.find(right_delimiter, open_ + left_delimiter.size());
        std::string_view written = source_.substr(open_);
        if (close != std::string_view::npos) {
            written = written.substr(0, close + right_delimiter.size() - open_);
        } else {
            written = written.substr(0, written.find('\n'));
        }
        refusal_ = TemplateRefusal{quoted_for_refusal(written), line_, std::move(reason)};
        return false;
    }

    std::string_view source_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::size_t open_ = 0;
    bool trim_next_ = false;
    bool text_before_action_ = false;
    bool is_comment_ = false;
    LexedTemplate lexed_;
    std::optional<TemplateRefusal> refusal_;
};

}  // namespace

std::variant<LexedTemplate, TemplateRefusal> lex_template(std::string_view source) {
    return Lexer(source).run();
}

std::string quoted_for_refusal(std::string_view written) {
    if (written.size() <= template_limits::max_quoted_size) return std::string(written);
    std::size_t cut = template_limits::max_quoted_size;
    while (cut > 0 && (static_cast<unsigned char>(written[cut]) & 0xC0) == 0x80) --cut;
    return std::string(written.substr(0, cut)) + "…";
}

std::string unsupported_construct(std::string_view construct) {
    return "uses \"" + std::string(construct) + "\", which is not supported";
}
