// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/html_text.h"

#include <string>
#include <string_view>

#include "text/html_references.h"
#include "text/text_ops.h"

namespace {

// The bytes this file acts on ("<", ">", "&" and white space) are below
// 0x40, so none of them is ever the second byte of a GBK character, and the
// letter looked at after a "<" starts a character: the text can be read
// byte by byte.

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool may_need_reading(char c) { return c == '<' || c == '&' || is_html_space(c); }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What may follow "<" for it to open a tag, an end tag, a comment or a
// declaration rather than stand as text.
bool opens_tag(std::string_view html, std::size_t at) {
    if (at + 1 >= html.size()) return false;
    const char next = html[at + 1];
    return is_ascii_letter(next) || next == '/' || next == '!' || next == '?';
}

bool is_full_width_space_at_an_end(std::string_view text) {
    return text.starts_with("\xA1\xA1") || text.ends_with("\xA1\xA1");
}

// Whether there is anything for html_as_shown to change: a tag, a
// reference, white space other than single spaces, or spaces at the ends.
bool needs_reading(std::string_view html) {
    if (html.empty()) return false;
    if (html.front() == ' ' || html.back() == ' ') return true;
    if (is_full_width_space_at_an_end(html)) return true;
    for (std::size_t at = 0; at < html.size(); ++at) {
        const char c = html[at];
        if (c == '<' || c == '&' || (is_html_space(c) && c != ' ')) return true;
        if (c == ' ' && at + 1 < html.size() && html[at + 1] == ' ') return true;
    }
    return false;
}

// One pass over the piece: tags skipped, references decoded, white space
// collapsed and the ASCII spaces at the ends left out as it goes.
class ShownText {
  public:
    explicit ShownText(std::size_t size) { out_.reserve(size); }

    void space() { space_owed_ = true; }
    void bytes(std::string_view bytes) {
        if (space_owed_ && !out_.empty()) out_ += ' ';
        space_owed_ = false;
        out_ += bytes;
    }
    // The reference at `at`, or the "&" as written; gives the bytes taken.
    std::size_t reference(std::string_view html, std::size_t at) {
        decoded_.clear();
        const std::size_t taken =
            append_character_reference(html, at, ReferencePlace::text, decoded_);
        if (taken == 0) {
            bytes("&");
            return 1;
        }
        if (decoded_.size() == 1 && is_html_space(decoded_[0])) {
            space();
        } else {
            bytes(decoded_);
        }
        return taken;
    }
    [[nodiscard]] std::string& text() { return out_; }

  private:
    std::string out_;
    std::string decoded_;
    bool space_owed_ = false;
};

}  // namespace

Text html_as_shown(Text html) {
    const std::string_view in = html.view();
    if (!needs_reading(in)) return html;
    ShownText shown(in.size());
    for (std::size_t at = 0; at < in.size();) {
        const char c = in[at];
        if (c == '<' && opens_tag(in, at)) {
            // A tag that never closes is text.
            if (const std::size_t close = in.find('>', at); close != std::string_view::npos) {
                at = close + 1;
                continue;
            }
        }
        if (is_html_space(c)) {
            shown.space();
            ++at;
        } else if (c == '&') {
            at += shown.reference(in, at);
        } else {
            // Up to the next byte that may need reading, in one piece.
            std::size_t end = at + 1;
            while (end < in.size() && !may_need_reading(in[end])) ++end;
            shown.bytes(in.substr(at, end - at));
            at = end;
        }
    }
    Text text(std::move(shown.text()));
    return is_full_width_space_at_an_end(text.view()) ? trim(text) : text;
}
