// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regex/dotnet_translation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "regex/unicode_blocks.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_word(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), is_digit);
}

// The general categories .NET accepts in \p{...}, which PCRE2 reads alike.
constexpr std::array<std::string_view, 38> general_categories = {
    "L",  "Lu", "Ll", "Lt", "Lm", "Lo", "M",  "Mn", "Mc", "Me", "N",  "Nd", "Nl",
    "No", "Z",  "Zs", "Zl", "Zp", "C",  "Cc", "Cf", "Cs", "Co", "Cn", "P",  "Pc",
    "Pd", "Ps", "Pe", "Pi", "Pf", "Po", "S",  "Sm", "Sc", "Sk", "So", "Lc"};

// The escapes .NET knows after a backslash among the ASCII letters; any
// other letter is an error there, and may mean something else to PCRE2.
constexpr std::string_view dotnet_escape_letters = "aAbBcdDefGknpPrsStuvwWxzZ";

struct Options {
    bool extended = false;          // x: blanks and "#" comments are no pattern
    bool explicit_capture = false;  // n: only named groups capture
};

struct Group {
    bool named = false;
    std::string name;
    int pcre2_number = 0;
};

// One pass over the pattern. The first pass only finds the groups; the
// second knows them all and writes the PCRE2 pattern, so that a
// back-reference may name a group that opens after it.
class Translator {
  public:
    Translator(std::string_view pattern, const std::vector<Group>* groups,
               const std::vector<int>* map)
        : in_(pattern), groups_(groups), map_(map) {}

    std::optional<std::string> run() {
        while (at_ < in_.size()) {
            if (auto refusal = step()) return refusal;
        }
        return std::nullopt;
    }

    [[nodiscard]] const std::string& out() const { return out_; }
    [[nodiscard]] const std::vector<Group>& found() const { return found_; }

  private:
    std::optional<std::string> step() {
        const char c = in_[at_];
        if (in_class_) return class_step();
        if (c == '\\') return escape(false);
        if (c == '[') return open_class();
        if (c == '(') return open_group();
        if (c == ')') {
            if (!scopes_.empty()) {
                options_ = scopes_.back();
                scopes_.pop_back();
            }
            return copy(1);
        }
        if (options_.extended && c == '#') {
            const std::size_t end = in_.find('\n', at_);
            return copy((end == std::string_view::npos ? in_.size() : end) - at_);
        }
        return copy(1);
    }

    std::optional<std::string> copy(std::size_t length) {
        out_ += in_.substr(at_, length);
        at_ += length;
        return std::nullopt;
    }

    [[nodiscard]] char peek(std::size_t ahead) const {
        return at_ + ahead < in_.size() ? in_[at_ + ahead] : '\0';
    }

    std::optional<std::string> open_class() {
        in_class_ = true;
        std::size_t length = 1;
        if (peek(length) == '^') ++length;
        if (peek(length) == ']') ++length;  // a "]" first in a class stands for itself
        return copy(length);
    }

    std::optional<std::string> class_step() {
        const char c = in_[at_];
        if (c == '\\') return escape(true);
        if (c == ']') {
            in_class_ = false;
            return copy(1);
        }
        if (c == '-' && peek(1) == '[') {
            return std::string("character class subtraction \"-[...]\" has no PCRE2 form");
        }
        if (c == '[') {
            // Literal in .NET; PCRE2 would read "[:", "[." or "[=" as a POSIX class.
            out_ += "\\[";
            ++at_;
            return std::nullopt;
        }
        return copy(1);
    }

    std::optional<std::string> open_group() {
        scopes_.push_back(options_);
        if (peek(1) == '*')
            return std::string("\"(*\" starts a PCRE2 verb, which .NET does not have");
        if (peek(1) != '?') {
            if (options_.explicit_capture) return copy(1);
            found_.push_back({false, {}, next_number_++});
            return copy(1);
        }
        const char kind = peek(2);
        if (kind == ':' || kind == '=' || kind == '!' || kind == '>') return copy(3);
        if (kind == '#') {
            scopes_.pop_back();
            const std::size_t end = in_.find(')', at_);
            if (end == std::string_view::npos) return std::string("unterminated comment \"(?#\"");
            return copy(end + 1 - at_);
        }
        if (kind == '<' && (peek(3) == '=' || peek(3) == '!')) return copy(4);
        if (kind == '<' || kind == '\'') return named_group(kind == '<' ? '>' : '\'');
        if (kind == '(') return conditional();
        return option_group();
    }

    std::optional<std::string> named_group(char close) {
        const std::size_t name_begin = at_ + 3;
        const std::size_t end = in_.find(close, name_begin);
        if (end == std::string_view::npos) return std::string("unterminated group name");
        const std::string_view name = in_.substr(name_begin, end - name_begin);
        if (name.find('-') != std::string_view::npos) {
            return "balancing group \"(?" + std::string(1, in_[at_ + 2]) + std::string(name) +
                   std::string(1, close) + "\" has no PCRE2 form";
        }
        if (name.empty() || !std::all_of(name.begin(), name.end(), is_word)) {
            return "group name \"" + std::string(name) + "\" is not a .NET name";
        }
        if (is_digit(name.front())) {
            return "numbered group \"(?<" + std::string(name) + ">\" has no PCRE2 form";
        }
        for (const Group& group : found_) {
            if (group.named && group.name == name) {
                return "group name \"" + std::string(name) + "\" stands twice";
            }
        }
        found_.push_back({true, std::string(name), next_number_++});
        out_ += "(?<";
        out_ += name;
        out_ += '>';
        at_ = end + 1;
        return std::nullopt;
    }

    // (?(1)yes|no), (?(name)yes|no) and (?(?=...)yes|no).
    std::optional<std::string> conditional() {
        if (peek(3) == '?') return copy(3);  // an assertion follows, read as a group of its own
        const std::size_t end = in_.find(')', at_ + 3);
        if (end == std::string_view::npos) return std::string("unterminated condition \"(?(\"");
        const std::string_view condition = in_.substr(at_ + 3, end - at_ - 3);
        std::optional<int> pcre2;
        if (all_digits(condition)) {
            pcre2 = mapped(condition);
        } else if (groups_ != nullptr) {
            for (const Group& group : *groups_) {
                if (group.named && group.name == condition) pcre2 = group.pcre2_number;
            }
        } else {
            pcre2 = 0;  // the first pass only needs to step over it
        }
        if (!pcre2) {
            return "condition \"(?(" + std::string(condition) +
                   ")\" names no group, and a condition that is an expression has no PCRE2 form";
        }
        out_ += "(?(" + std::to_string(*pcre2) + ")";
        at_ = end + 1;
        return std::nullopt;
    }

    // (?imnsx-imnsx) for the rest of the group, (?imnsx-imnsx:...) for its own.
    std::optional<std::string> option_group() {
        std::size_t i = at_ + 2;
        bool on = true;
        Options changed = options_;
        for (; i < in_.size() && in_[i] != ')' && in_[i] != ':'; ++i) {
            const char letter = in_[i];
            if (letter == '-') {
                on = false;
            } else if (letter == 'x') {
                changed.extended = on;
            } else if (letter == 'n') {
                changed.explicit_capture = on;
            } else if (letter == 'r') {
                return std::string("RightToLeft has no PCRE2 form");
            } else if (letter != 'i' && letter != 'm' && letter != 's') {
                return "\"(?" + std::string(in_.substr(at_ + 2, i - at_ - 1)) +
                       "\" is no .NET construct PCRE2 can take";
            }
        }
        if (i >= in_.size()) return std::string("unterminated group \"(?\"");
        if (in_[i] == ')') {
            // Lasts to the end of the enclosing group.
            scopes_.pop_back();
            options_ = changed;
        } else {
            options_ = changed;
        }
        return copy(i + 1 - at_);
    }

    std::optional<int> mapped(std::string_view digits) const {
        if (digits.size() > 6) return std::nullopt;
        const auto number = static_cast<std::size_t>(std::stoi(std::string(digits)));
        if (map_ == nullptr) return 0;  // first pass
        if (number >= map_->size()) return std::nullopt;
        return (*map_)[number];
    }

    std::optional<std::string> escape(bool in_class) {
        const char c = peek(1);
        if (c == '\0' && at_ + 1 >= in_.size()) return std::string("pattern ends with \"\\\"");
        if (!in_class && c >= '1' && c <= '9') {
            std::size_t length = 1;
            while (is_digit(peek(length + 1))) ++length;
            const std::string_view digits = in_.substr(at_ + 1, length);
            const std::optional<int> group = mapped(digits);
            if (!group) return "\"\\" + std::string(digits) + "\" refers to no group";
            out_ += "\\g{" + std::to_string(*group) + "}";
            at_ += 1 + length;
            return std::nullopt;
        }
        if (is_digit(c)) return copy(2);  // \0 octal (and digits in a class) read alike
        if (c == 'k') return named_reference();
        if (c == 'p' || c == 'P') return property(c == 'P', in_class);
        if (c == 'u') return hex_escape(4);
        if (c == 'x') return hex_escape(2);
        if (c == 'v') {
            out_ += "\\x{B}";
            at_ += 2;
            return std::nullopt;
        }
        if (c == 'c') return copy(3);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter && dotnet_escape_letters.find(c) == std::string_view::npos) {
            return "\"\\" + std::string(1, c) + "\" is not an escape .NET knows";
        }
        return copy(2);
    }

    std::optional<std::string> hex_escape(std::size_t digits) {
        for (std::size_t i = 0; i < digits; ++i) {
            if (!is_hex(peek(2 + i))) {
                return "\"\\" + std::string(1, peek(1)) + "\" needs " + std::to_string(digits) +
                       " hexadecimal digits";
            }
        }
        out_ += "\\x{";
        out_ += in_.substr(at_ + 2, digits);
        out_ += '}';
        at_ += 2 + digits;
        return std::nullopt;
    }

    // \k<name>, \k'name', and \k<1> by number.
    std::optional<std::string> named_reference() {
        const char open = peek(2);
        const char close = open == '<' ? '>' : open == '\'' ? '\'' : '\0';
        const std::size_t end = close == '\0' ? std::string_view::npos : in_.find(close, at_ + 3);
        if (end == std::string_view::npos) return std::string("malformed \"\\k\" reference");
        const std::string_view name = in_.substr(at_ + 3, end - at_ - 3);
        if (all_digits(name)) {
            const std::optional<int> group = mapped(name);
            if (!group) return "\"\\k<" + std::string(name) + ">\" refers to no group";
            out_ += "\\g{" + std::to_string(*group) + "}";
            at_ = end + 1;
            return std::nullopt;
        }
        return copy(end + 1 - at_);
    }

    std::optional<std::string> property(bool negated, bool in_class) {
        if (peek(2) != '{') return std::string("\"\\p\" needs a name in braces");
        const std::size_t end = in_.find('}', at_ + 3);
        if (end == std::string_view::npos) return std::string("unterminated \"\\p{\"");
        const std::string_view name = in_.substr(at_ + 3, end - at_ - 3);
        // Appended, not "\\" + std::string: see template_expression.cpp's quoted().
        std::string written = "\\";
        written += peek(1);
        written += '{';
        written += name;
        written += '}';
        if (std::find(general_categories.begin(), general_categories.end(), name) !=
            general_categories.end()) {
            return copy(end + 1 - at_);
        }
        if (name.size() <= 2 || name.substr(0, 2) != "Is") {
            return "\"" + written + "\" is neither a general category nor a block .NET knows";
        }
        // Inside a class the ranges join it; a negated block there needs its
        // complement, since a class cannot hold a negated class.
        const std::optional<std::string> ranges =
            unicode_block_ranges(name.substr(2), negated && in_class);
        if (!ranges)
            return "\"" + written + "\" names no Unicode block with a code point UTF-8 can hold";
        if (in_class) {
            out_ += *ranges;
        } else {
            out_ += negated ? "[^" : "[";
            out_ += *ranges;
            out_ += ']';
        }
        at_ = end + 1;
        return std::nullopt;
    }

    std::string_view in_;
    const std::vector<Group>* groups_;
    const std::vector<int>* map_;
    std::size_t at_ = 0;
    std::string out_;
    Options options_;
    std::vector<Options> scopes_;
    bool in_class_ = false;
    std::vector<Group> found_;
    int next_number_ = 1;
};

}  // namespace

std::variant<DotnetTranslation, std::string> translate_dotnet_pattern(std::string_view pattern) {
    Translator first(pattern, nullptr, nullptr);
    if (auto refusal = first.run()) return *refusal;

    DotnetTranslation translation;
    translation.pcre2_group.push_back(0);
    for (const Group& group : first.found()) {
        if (!group.named) translation.pcre2_group.push_back(group.pcre2_number);
    }
    for (const Group& group : first.found()) {
        if (!group.named) continue;
        translation.names.emplace_back(group.name,
                                       static_cast<int>(translation.pcre2_group.size()));
        translation.pcre2_group.push_back(group.pcre2_number);
    }

    Translator second(pattern, &first.found(), &translation.pcre2_group);
    if (auto refusal = second.run()) return *refusal;
    translation.pcre2_pattern = second.out();
    return translation;
}

std::variant<Pcre2Replacement, std::string> translate_dotnet_replacement(
    std::string_view replacement, const DotnetTranslation& pattern) {
    const auto group_count = static_cast<int>(pattern.pcre2_group.size());
    const auto numbered = [&](std::string_view digits) -> std::optional<int> {
        if (digits.size() > 6) return std::nullopt;
        const int number = std::stoi(std::string(digits));
        if (number >= group_count) return std::nullopt;
        return pattern.pcre2_group[static_cast<std::size_t>(number)];
    };
    const auto named = [&](std::string_view name) -> std::optional<int> {
        for (const auto& [group_name, number] : pattern.names) {
            if (group_name == name) return pattern.pcre2_group[static_cast<std::size_t>(number)];
        }
        return std::nullopt;
    };

    std::string out;
    std::size_t at = 0;
    while (at < replacement.size()) {
        const char c = replacement[at];
        if (c != '$') {
            out += c;
            ++at;
            continue;
        }
        const char next = at + 1 < replacement.size() ? replacement[at + 1] : '\0';
        std::optional<int> group;
        std::size_t length = 1;
        if (next == '$') {
            length = 2;  // "$$" is one "$", in both dialects
        } else if (next == '&') {
            group = 0;
            length = 2;
        } else if (is_digit(next)) {
            std::size_t end = at + 1;
            while (end < replacement.size() && is_digit(replacement[end])) ++end;
            group = numbered(replacement.substr(at + 1, end - at - 1));
            if (group) length = end - at;
        } else if (next == '{') {
            const std::size_t end = replacement.find('}', at + 2);
            if (end != std::string_view::npos) {
                const std::string_view name = replacement.substr(at + 2, end - at - 2);
                group = all_digits(name) ? numbered(name) : named(name);
                if (group) length = end + 1 - at;
            }
        } else if (next == '`' || next == '\'' || next == '+' || next == '_') {
            return "\"$" + std::string(1, next) + "\" has no PCRE2 form";
        }
        // A "$" that names no group stands for itself; what follows it is
        // read on as plain text.
        out += group ? "${" + std::to_string(*group) + "}" : std::string("$$");
        at += length;
    }
    return Pcre2Replacement{out};
}
