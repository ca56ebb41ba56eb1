// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The <meta> prescan against a second reading of the HTML standard's
// "prescan a byte stream to determine its encoding", written here step by
// step from its text and sharing nothing with the program's: "get an
// attribute", the attribute list that keeps only each name's first
// attribute, got pragma and need pragma, and "extracting a character
// encoding from a meta element". Running out of the first 1024 bytes
// anywhere in a step ends the scan without an answer. Which labels name an
// encoding is asked of the program's header reading, which shares the
// label table (ICU's, which reads a name more loosely than HTML's table
// does) and not the scan. Not covered, and passed over: a page that
// begins with a byte-order mark (the mark decides) or with the UTF-16 form
// of "<?x", which the standard reads as UTF-16.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "text/page_charset.h"

namespace {

constexpr std::size_t end_condition = 1024;

bool is_space(char c) { return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_ignoring_case(std::string_view text, std::string_view lower_prefix) {
    if (text.size() < lower_prefix.size()) return false;
    for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
        if (lower(text[i]) != lower_prefix[i]) return false;
    }
    return true;
}

// Set when a label cannot be written into a header whole (it holds both
// quotes and a blank or ";"): the input then tells nothing.
bool label_unwritable = false;

// `label` as a header's charset parameter reads it back whole.
std::optional<std::string> header_parameter(std::string_view label) {
    if (label.find('"') == std::string_view::npos) return "\"" + std::string(label) + "\"";
    if (label.find('\'') == std::string_view::npos) return "'" + std::string(label) + "'";
    for (const char c : label) {
        if (is_space(c) || c == ';') return std::nullopt;
    }
    if (label.starts_with('"') || label.starts_with('\'')) return std::nullopt;
    return std::string(label);
}

// "Getting an encoding": the name the program reads `label` as, from a
// Content-Type header; nothing for a label that names none.
std::optional<std::string> encoding_of(std::string_view label) {
    const std::optional<std::string> parameter = header_parameter(label);
    if (!parameter) {
        label_unwritable = true;
        return std::nullopt;
    }
    const PageCharset found = find_page_charset("text/html; charset=" + *parameter, "");
    if (!found.unknown_label.empty()) return std::nullopt;
    std::string_view trimmed = label;
    while (!trimmed.empty() && is_space(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && is_space(trimmed.back())) trimmed.remove_suffix(1);
    if (trimmed.empty()) return std::nullopt;
    return found.name;
}

// "Extracting a character encoding from a meta element".
std::optional<std::string> encoding_in_content(std::string_view s) {
    std::size_t position = 0;
    for (;;) {
        std::size_t found = std::string_view::npos;
        for (std::size_t at = position; at + 7 <= s.size(); ++at) {
            if (starts_ignoring_case(s.substr(at), "charset")) {
                found = at;
                break;
            }
        }
        if (found == std::string_view::npos) return std::nullopt;
        position = found + 7;
        while (position < s.size() && is_space(s[position])) ++position;
        if (position < s.size() && s[position] == '=') break;
    }
    ++position;
    while (position < s.size() && is_space(s[position])) ++position;
    if (position >= s.size()) return std::nullopt;
    const char next = s[position];
    if (next == '"' || next == '\'') {
        const std::size_t close = s.find(next, position + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return encoding_of(s.substr(position + 1, close - position - 1));
    }
    std::size_t end = position;
    while (end < s.size() && !is_space(s[end]) && s[end] != ';') ++end;
    return encoding_of(s.substr(position, end - position));
}

struct Attribute {
    std::string name;
    std::string value;
};

// The outcome of "get an attribute": one, none (at a ">"), or the end of
// the bytes reached.
struct Got {
    enum Kind { found, none, ran_out };
    Kind kind = ran_out;
    Attribute attribute{};
};

Got got(Attribute attribute) { return {Got::found, std::move(attribute)}; }

// "Get an attribute", with `b` the bytes up to the end condition.
Got get_an_attribute(std::string_view b, std::size_t& position) {
    while (position < b.size() && (is_space(b[position]) || b[position] == '/')) ++position;
    if (position >= b.size()) return {};
    if (b[position] == '>') return {Got::none};
    Attribute a;
    for (;; ++position) {  // name
        if (position >= b.size()) return {};
        const char c = b[position];
        if (c == '=' && !a.name.empty()) break;
        if (is_space(c)) {  // spaces
            while (position < b.size() && is_space(b[position])) ++position;
            if (position >= b.size()) return {};
            if (b[position] != '=') return got(std::move(a));
            break;
        }
        if (c == '/' || c == '>') return got(std::move(a));
        a.name += lower(c);
    }
    ++position;                                                       // past the "="
    while (position < b.size() && is_space(b[position])) ++position;  // value
    if (position >= b.size()) return {};
    if (b[position] == '"' || b[position] == '\'') {
        const char quote = b[position];
        for (++position;; ++position) {
            if (position >= b.size()) return {};
            if (b[position] == quote) {
                ++position;
                return got(std::move(a));
            }
            a.value += lower(b[position]);
        }
    }
    if (b[position] == '>') return got(std::move(a));
    for (;; ++position) {
        if (position >= b.size()) return {};
        if (is_space(b[position]) || b[position] == '>') return got(std::move(a));
        a.value += lower(b[position]);
    }
}

// A <meta>'s attributes from `position` on, to the end of the tag: what it
// names; nothing when it names nothing; `ran_out` when the bytes end first.
std::optional<std::string> meta_encoding(std::string_view b, std::size_t& position, bool& ran_out) {
    std::vector<std::string> attribute_list;
    bool got_pragma = false;
    std::optional<bool> need_pragma;
    std::optional<std::optional<std::string>> charset;  // set; then failure or an encoding
    for (;;) {
        Got attribute = get_an_attribute(b, position);
        if (attribute.kind == Got::ran_out) {
            ran_out = true;
            return std::nullopt;
        }
        if (attribute.kind == Got::none) break;
        const Attribute& a = attribute.attribute;
        if (std::find(attribute_list.begin(), attribute_list.end(), a.name) !=
            attribute_list.end()) {
            continue;
        }
        attribute_list.push_back(a.name);
        if (a.name == "http-equiv") {
            if (a.value == "content-type") got_pragma = true;
        } else if (a.name == "content") {
            if (std::optional<std::string> encoding = encoding_in_content(a.value);
                encoding && !charset) {
                charset = std::move(encoding);
                need_pragma = true;
            }
        } else if (a.name == "charset") {
            charset = encoding_of(a.value);
            need_pragma = false;
        }
    }
    if (!need_pragma || (*need_pragma && !got_pragma) || !charset || !*charset) {
        return std::nullopt;
    }
    return *charset;
}

// "Prescan a byte stream to determine its encoding", without its first step
// (UTF-16 "<?x", passed over above): the encoding's name, or nothing.
std::optional<std::string> prescan(std::string_view bytes) {
    const std::string_view b = bytes.substr(0, end_condition);
    for (std::size_t position = 0; position < b.size(); ++position) {
        const std::string_view rest = b.substr(position);
        if (rest.starts_with("<!--")) {
            const std::size_t close = b.find("-->", position + 2);
            if (close == std::string_view::npos) return std::nullopt;
            position = close + 2;
        } else if (starts_ignoring_case(rest, "<meta") && rest.size() > 5 &&
                   (is_space(rest[5]) || rest[5] == '/')) {
            position += 5;
            bool ran_out = false;
            std::optional<std::string> encoding = meta_encoding(b, position, ran_out);
            if (ran_out) return std::nullopt;
            if (encoding) return encoding;
        } else if (rest.size() > 1 && rest[0] == '<' &&
                   (is_letter(rest[1]) ||
                    (rest[1] == '/' && rest.size() > 2 && is_letter(rest[2])))) {
            while (position < b.size() && !is_space(b[position]) && b[position] != '>') {
                ++position;
            }
            for (;;) {
                const Got attribute = get_an_attribute(b, position);
                if (attribute.kind == Got::ran_out) return std::nullopt;
                if (attribute.kind == Got::none) break;
            }
        } else if (rest.starts_with("<!") || rest.starts_with("</") || rest.starts_with("<?")) {
            position = b.find('>', position + 1);
            if (position == std::string_view::npos) return std::nullopt;
        }
    }
    return std::nullopt;
}

bool passed_over(std::string_view body) {
    for (const std::string_view start :
         {std::string_view("\xEF\xBB\xBF"), std::string_view("\xFF\xFE"),
          std::string_view("\xFE\xFF"), std::string_view("<\0?\0x\0", 6),
          std::string_view("\0<\0?\0x", 6)}) {
        if (body.starts_with(start)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    // The body whole, zero bytes included: they are bytes of a page too.
    std::string_view body = input.whole();
    if (!body.empty()) body.remove_prefix(1);
    if (passed_over(body)) return 0;
    const PageCharset found = find_page_charset("", body);
    label_unwritable = false;
    std::string expected = prescan(body).value_or("UTF-8");
    if (label_unwritable) return 0;
    // Read from a <meta>, UTF-16 means UTF-8.
    if (is_utf16(PageCharset{.name = expected, .unknown_label = {}})) expected = "UTF-8";
    fuzz_require(found.name == expected,
                 "the <meta> prescan names what the HTML standard's prescan names");
    return 0;
}
