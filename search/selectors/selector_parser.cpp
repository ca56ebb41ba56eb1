// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/selectors/selector_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "search/html/ascii.h"
#include "search/html/html_tree.h"
#include "search/selectors/selector.h"
#include "text/utf8_writing.h"

namespace {

// Thrown from deep in the descent and caught once at the top, where it
// becomes the refusal's text.
struct Refusal {
    std::string message;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool starts_name(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool continues_name(char c) { return starts_name(c) || is_digit(c) || c == '-'; }

// A piece of the selector quoted in a refusal: one line, not too long.
std::string printable(std::string_view piece) {
    constexpr std::size_t most_shown = 40;
    std::string shown;
    for (const char c : piece.substr(0, most_shown))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (piece.size() > most_shown) shown += "...";
    return shown;
}

Condition nth(Condition::Kind kind, int a, int b) {
    Condition condition;
    condition.kind = kind;
    condition.a = a;
    condition.b = b;
    return condition;
}

Condition plain(Condition::Kind kind) { return nth(kind, 0, 0); }

// The pseudo-classes without an argument, each as the condition it means.
std::optional<Condition> simple_pseudo_class(std::string_view name) {
    using Kind = Condition::Kind;
    if (name == "first-child") return nth(Kind::nth_child, 0, 1);
    if (name == "last-child") return nth(Kind::nth_last_child, 0, 1);
    if (name == "first-of-type") return nth(Kind::nth_of_type, 0, 1);
    if (name == "last-of-type") return nth(Kind::nth_last_of_type, 0, 1);
    if (name == "only-child") return plain(Kind::only_child);
    if (name == "only-of-type") return plain(Kind::only_of_type);
    if (name == "empty") return plain(Kind::empty);
    if (name == "root") return plain(Kind::root);
    if (name == "scope") return plain(Kind::scope);
    return std::nullopt;
}

std::optional<Condition::Kind> nth_pseudo_class(std::string_view name) {
    using Kind = Condition::Kind;
    if (name == "nth-child") return Kind::nth_child;
    if (name == "nth-last-child") return Kind::nth_last_child;
    if (name == "nth-of-type") return Kind::nth_of_type;
    if (name == "nth-last-of-type") return Kind::nth_last_of_type;
    return std::nullopt;
}

class SelectorParser {
  public:
    explicit SelectorParser(std::string_view text) : text_(text) {}

    std::shared_ptr<const SelectorList> parse() {
        auto list = parse_list(false, 0);
        skip_blanks();
        if (!at_end()) refuse_here();
        return list;
    }

  private:
    std::shared_ptr<const SelectorList> parse_list(bool relative, int nesting) {
        auto list = std::make_shared<SelectorList>();
        for (;;) {
            list->complexes.push_back(parse_complex(relative, nesting));
            skip_blanks();
            if (!at_end() && peek() == ',') {
                ++at_;
                continue;
            }
            return list;
        }
    }

    ComplexSelector parse_complex(bool relative, int nesting) {
        ComplexSelector complex;
        skip_blanks();
        if (relative) {
            Compound anchor;
            anchor.conditions.push_back(plain(Condition::Kind::anchor));
            complex.compounds.push_back(std::move(anchor));
            complex.combinators.push_back(read_combinator().value_or(Combinator::descendant));
            skip_blanks();
        }
        complex.compounds.push_back(parse_compound(nesting));
        for (;;) {
            const bool blank = skip_blanks();
            if (at_end() || peek() == ',' || peek() == ')') break;
            std::optional<Combinator> combinator = read_combinator();
            if (!combinator && !blank) refuse_here();
            skip_blanks();
            complex.combinators.push_back(combinator.value_or(Combinator::descendant));
            complex.compounds.push_back(parse_compound(nesting));
        }
        if (relative && complex.combinators.front() == Combinator::sibling &&
            complex.compounds.size() > 2)
            refuse("\":has(~ …)\" with more than one part after \"~\" is not supported");
        describe(complex, relative);
        return complex;
    }

    static void describe(ComplexSelector& complex, bool relative) {
        const auto has_kind = [](const Compound& compound, Condition::Kind kind) {
            return std::any_of(compound.conditions.begin(), compound.conditions.end(),
                               [kind](const Condition& each) { return each.kind == kind; });
        };
        complex.from_root = !relative && has_kind(complex.compounds.front(), Condition::Kind::root);
        complex.subject_is_scope = has_kind(complex.compounds.back(), Condition::Kind::scope);
        const auto searching = std::count_if(
            complex.combinators.begin(), complex.combinators.end(), [](Combinator each) {
                return each == Combinator::descendant || each == Combinator::sibling;
            });
        complex.remembers = searching >= 1 && complex.compounds.size() >= 3;
    }

    std::optional<Combinator> read_combinator() {
        if (at_end()) return std::nullopt;
        switch (peek()) {
            case '>':
                ++at_;
                return Combinator::child;
            case '+':
                ++at_;
                return Combinator::adjacent;
            case '~':
                ++at_;
                return Combinator::sibling;
            default:
                return std::nullopt;
        }
    }

    Compound parse_compound(int nesting) {
        if (++parts_ > Selector::most_parts)
            refuse("the selector has more than " + std::to_string(Selector::most_parts) + " parts");
        Compound compound;
        const std::size_t start = at_;
        if (!at_end() && peek() == '*') {
            ++at_;
        } else if (starts_identifier()) {
            compound.tag = ascii::lowered(read_identifier());
            compound.tag_id = html_tag_id(compound.tag);
        }
        if (!at_end() && peek() == '|') refuse("namespaces (\"|\") are not supported");
        while (!at_end()) {
            const char c = peek();
            if (c == '#') {
                ++at_;
                compound.conditions.push_back(read_named(Condition::Kind::id, "#"));
            } else if (c == '.') {
                ++at_;
                compound.conditions.push_back(read_named(Condition::Kind::class_name, "."));
            } else if (c == '[') {
                ++at_;
                compound.conditions.push_back(parse_attribute());
            } else if (c == ':') {
                ++at_;
                compound.conditions.push_back(parse_pseudo_class(nesting));
            } else {
                break;
            }
        }
        if (at_ == start) refuse_here();
        return compound;
    }

    Condition read_named(Condition::Kind kind, std::string_view sign) {
        if (!starts_identifier()) refuse("\"" + std::string(sign) + "\" needs a name after it");
        Condition condition = plain(kind);
        condition.value = read_identifier();
        return condition;
    }

    Condition parse_attribute() {
        skip_blanks();
        if (!starts_identifier()) refuse("\"[\" needs an attribute name");
        Condition condition = plain(Condition::Kind::attribute);
        condition.name = ascii::lowered(read_identifier());
        skip_blanks();
        if (!at_end() && peek() == '|' && !text_.substr(at_).starts_with("|="))
            refuse("namespaces (\"|\") are not supported");
        if (at_end()) refuse("\"[" + printable(condition.name) + "\" is not closed");
        if (peek() == ']') {
            ++at_;
            return condition;
        }
        condition.attribute_operator = read_attribute_operator();
        skip_blanks();
        if (at_end()) refuse("\"[" + printable(condition.name) + "\" is not closed");
        if (peek() == '"' || peek() == '\'') {
            condition.value = read_string();
        } else if (peek() != ']') {
            condition.value = read_unquoted_value();
        } else {
            refuse("\"[" + printable(condition.name) + "\" needs a value after its operator");
        }
        skip_blanks();
        if (!at_end() && (peek() == 'i' || peek() == 'I' || peek() == 's' || peek() == 'S')) {
            condition.ignore_case = ascii::lower(peek()) == 'i';
            ++at_;
            skip_blanks();
        }
        if (at_end() || peek() != ']')
            refuse("\"[" + printable(condition.name) + "\" is not closed");
        ++at_;
        return condition;
    }

    AttributeOperator read_attribute_operator() {
        static constexpr std::array<std::pair<std::string_view, AttributeOperator>, 6> operators = {
            {{"=", AttributeOperator::equals},
             {"~=", AttributeOperator::includes},
             {"|=", AttributeOperator::dash_match},
             {"^=", AttributeOperator::prefix},
             {"$=", AttributeOperator::suffix},
             {"*=", AttributeOperator::substring}}};
        for (const auto& [sign, kind] : operators) {
            if (text_.substr(at_).starts_with(sign)) {
                at_ += sign.size();
                return kind;
            }
        }
        refuse("\"[\" has an unknown operator at \"" + printable(text_.substr(at_, 2)) + "\"");
    }

    Condition parse_pseudo_class(int nesting) {
        if (!at_end() && peek() == ':')
            refuse_construct("::" + printable(peek_name(1)), "pseudo-elements");
        if (!starts_identifier()) refuse("\":\" needs a pseudo-class name");
        const std::string name = ascii::lowered(read_identifier());
        if (at_end() || peek() != '(') {
            if (auto condition = simple_pseudo_class(name)) return *condition;
            refuse("\":" + printable(name) + "\" is not supported");
        }
        ++at_;
        Condition condition = parse_pseudo_class_argument(name, nesting);
        skip_blanks();
        if (at_end() || peek() != ')') refuse("\":" + printable(name) + "(\" is not closed");
        ++at_;
        return condition;
    }

    Condition parse_pseudo_class_argument(const std::string& name, int nesting) {
        using Kind = Condition::Kind;
        if (auto kind = nth_pseudo_class(name)) return parse_nth(*kind, name);
        if (name == "contains") return parse_contains();
        Condition condition;
        if (name == "not") {
            condition.kind = Kind::negation;
        } else if (name == "is" || name == "where") {
            condition.kind = Kind::is;
        } else if (name == "has") {
            condition.kind = Kind::has;
            if (inside_has_) refuse("\":has()\" inside \":has()\" is not supported");
        } else {
            refuse("\":" + printable(name) + "()\" is not supported");
        }
        if (nesting + 1 > Selector::most_nesting)
            refuse("\":" + name + "()\" nests deeper than " +
                   std::to_string(Selector::most_nesting) + " levels");
        const bool was_inside_has = inside_has_;
        inside_has_ = inside_has_ || condition.kind == Kind::has;
        condition.argument = parse_list(condition.kind == Kind::has, nesting + 1);
        inside_has_ = was_inside_has;
        return condition;
    }

    Condition parse_contains() {
        skip_blanks();
        Condition condition = plain(Condition::Kind::contains);
        if (!at_end() && (peek() == '"' || peek() == '\'')) {
            condition.value = read_string();
            return condition;
        }
        // Unquoted, the text runs to the closing parenthesis, as the
        // definitions write it (`:contains(Seeders)`).
        const std::size_t close = text_.find(')', at_);
        if (close == std::string_view::npos) refuse("\":contains(\" is not closed");
        std::string_view raw = text_.substr(at_, close - at_);
        while (!raw.empty() && ascii::is_blank(raw.back())) raw.remove_suffix(1);
        condition.value = std::string(raw);
        at_ = close;
        return condition;
    }

    Condition parse_nth(Condition::Kind kind, const std::string& name) {
        const std::size_t close = text_.find(')', at_);
        const std::string_view argument =
            text_.substr(at_, close == std::string_view::npos ? text_.size() - at_ : close - at_);
        std::string compact;
        for (const char c : argument)
            if (!ascii::is_blank(c)) compact += ascii::lower(c);
        auto parsed = parse_an_plus_b(compact);
        if (!parsed)
            refuse("\":" + name + "(\" needs an+b, odd or even, not \"" + printable(argument) +
                   "\"");
        at_ += argument.size();
        return nth(kind, parsed->first, parsed->second);
    }

    static std::optional<int> read_int(std::string_view digits) {
        int value = 0;
        if (digits.empty()) return std::nullopt;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    }

    static std::optional<std::pair<int, int>> parse_an_plus_b(std::string_view text) {
        if (text == "odd") return std::pair{2, 1};
        if (text == "even") return std::pair{2, 0};
        const std::size_t n = text.find('n');
        if (n == std::string_view::npos) {
            if (text.starts_with('+')) text.remove_prefix(1);
            if (auto b = read_int(text)) return std::pair{0, *b};
            return std::nullopt;
        }
        std::string_view a_text = text.substr(0, n);
        std::string_view b_text = text.substr(n + 1);
        int a = 1;
        if (a_text == "-") {
            a = -1;
        } else if (!a_text.empty() && a_text != "+") {
            if (a_text.starts_with('+')) a_text.remove_prefix(1);
            auto parsed = read_int(a_text);
            if (!parsed) return std::nullopt;
            a = *parsed;
        }
        if (b_text.empty()) return std::pair{a, 0};
        const bool negative = b_text.front() == '-';
        if (!negative && b_text.front() != '+') return std::nullopt;
        b_text.remove_prefix(1);
        if (b_text.empty() || !is_digit(b_text.front())) return std::nullopt;
        auto b = read_int(b_text);
        if (!b) return std::nullopt;
        return std::pair{a, negative ? -*b : *b};
    }

    bool starts_identifier() const {
        if (at_end()) return false;
        std::size_t at = at_;
        if (text_[at] == '-') ++at;
        if (at < text_.size() && text_[at] == '-') return true;
        if (at >= text_.size()) return false;
        return starts_name(text_[at]) || text_[at] == '\\';
    }

    std::string read_identifier() { return read_name_characters(); }

    std::string read_name_characters() {
        std::string name;
        while (!at_end()) {
            const char c = peek();
            if (c == '\\') {
                read_escape(name);
            } else if (continues_name(c)) {
                name += c;
                ++at_;
            } else {
                break;
            }
        }
        return name;
    }

    void read_escape(std::string& out) {
        ++at_;
        if (at_end()) {
            append_utf8(out, 0xFFFD);
            return;
        }
        if (!is_hex(peek())) {
            out += peek();
            ++at_;
            return;
        }
        std::uint32_t code = 0;
        for (int digits = 0; digits < 6 && !at_end() && is_hex(peek()); ++digits, ++at_) {
            const char c = ascii::lower(peek());
            code = code * 16 + static_cast<std::uint32_t>(is_digit(c) ? c - '0' : c - 'a' + 10);
        }
        if (!at_end() && ascii::is_blank(peek())) ++at_;
        // CSS reads zero, a surrogate and anything past Unicode as U+FFFD.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        append_utf8(out, code);
    }

    std::string read_string() {
        const char quote = peek();
        ++at_;
        std::string value;
        while (!at_end() && peek() != quote) {
            if (peek() == '\\') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
                    at_ += 2;
                    continue;
                }
                read_escape(value);
            } else {
                value += peek();
                ++at_;
            }
        }
        if (at_end()) refuse("a string opened with " + std::string(1, quote) + " is not closed");
        ++at_;
        return value;
    }

    // Definitions write values such as magnet: unquoted, which CSS would
    // refuse; everything up to a blank or the bracket is the value.
    std::string read_unquoted_value() {
        std::string value;
        while (!at_end() && !ascii::is_blank(peek()) && peek() != ']') {
            if (peek() == '\\') {
                read_escape(value);
            } else {
                value += peek();
                ++at_;
            }
        }
        return value;
    }

    std::string peek_name(std::size_t skip) const {
        std::size_t end = at_ + skip;
        while (end < text_.size() && continues_name(text_[end])) ++end;
        return std::string(text_.substr(at_ + skip, end - at_ - skip));
    }

    bool skip_blanks() {
        const std::size_t start = at_;
        while (!at_end() && ascii::is_blank(peek())) ++at_;
        return at_ != start;
    }

    [[nodiscard]] bool at_end() const { return at_ >= text_.size(); }
    [[nodiscard]] char peek() const { return text_[at_]; }

    [[noreturn]] void refuse_here() const {
        if (at_end()) refuse("the selector ends where a selector part should follow");
        refuse("unexpected \"" + printable(text_.substr(at_, 1)) + "\" at byte " +
               std::to_string(at_ + 1));
    }

    [[noreturn]] static void refuse_construct(const std::string& construct, std::string_view what) {
        refuse("\"" + construct + "\" is not supported (" + std::string(what) + ")");
    }

    [[noreturn]] static void refuse(std::string message) { throw Refusal{std::move(message)}; }

    std::string_view text_;
    std::size_t at_ = 0;
    bool inside_has_ = false;
    int parts_ = 0;
};

}  // namespace

std::variant<std::shared_ptr<const SelectorList>, std::string> parse_selector_list(
    std::string_view text) {
    if (text.size() > Selector::most_length)
        return "the selector is longer than " + std::to_string(Selector::most_length) + " bytes";
    if (std::all_of(text.begin(), text.end(), ascii::is_blank))
        return std::string("the selector is empty");
    try {
        return SelectorParser(text).parse();
    } catch (const Refusal& refusal) {
        return refusal.message;
    }
}
