// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/html_text.h"

#include <string>
#include <string_view>

#include "text/html_references.h"
#include "text/text_ops.h"

namespace {

// Every byte this file looks at is below 0x40, so none of them is ever the
// second byte of a GBK character: the text can be read byte by byte.

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What may follow "<" for it to open a tag, an end tag, a comment or a
// declaration rather than stand as text.
bool opens_tag(std::string_view html, std::size_t at) {
    if (at + 1 >= html.size()) return false;
    const char next = html[at + 1];
    return is_ascii_letter(next) || next == '/' || next == '!' || next == '?';
}

// Whether there is anything for html_as_shown to change: a tag, a
// reference, white space other than single spaces, or spaces at the ends.
bool needs_reading(std::string_view html) {
    if (html.empty()) return false;
    if (html.front() == ' ' || html.back() == ' ') return true;
    if (html.starts_with("\xA1\xA1") || html.ends_with("\xA1\xA1")) return true;
    for (std::size_t at = 0; at < html.size(); ++at) {
        const char c = html[at];
        if (c == '<' || c == '&' || (is_html_space(c) && c != ' ')) return true;
        if (c == ' ' && at + 1 < html.size() && html[at + 1] == ' ') return true;
    }
    return false;
}

std::string without_tags(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = opens_tag(html, open) ? html.find('>', open) : open;
        if (close == std::string_view::npos) break;
        out.append(html.substr(at, open - at));
        if (close == open) out += '<';
        at = close + 1;
    }
    out.append(html.substr(at));
    return out;
}

std::string with_spaces_collapsed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool in_space = false;
    for (const char c : text) {
        if (is_html_space(c)) {
            if (!in_space) out += ' ';
            in_space = true;
        } else {
            out += c;
            in_space = false;
        }
    }
    return out;
}

}  // namespace

Text html_as_shown(const Text& html) {
    if (!needs_reading(html.view())) return html;
    // Tags go first, so that a "&lt;" decoded later reads as text.
    const Text text =
        decode_character_references(Text(without_tags(html.view())), ReferencePlace::text);
    return trim(Text(with_spaces_collapsed(text.view())));
}
