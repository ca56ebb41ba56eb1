// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/html_text.h"

#include <cstring>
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

// One pass over the piece, written over the piece itself as it is read:
// tags skipped, references decoded, white space collapsed and the ASCII
// spaces at the ends left out as it goes. What is written never overtakes
// what is read: a tag or a run of white space writes less than it takes,
// and a reference at most as much (a character of two GBK bytes is written
// in four bytes at the least, as "&ne;" is), so every byte is read before it
// is written over.
class ShownText {
  public:
    explicit ShownText(std::string& text) : text_(text) {}

    void space() { space_owed_ = true; }
    // The `length` bytes at `at`, at or after what has been written.
    void bytes(std::size_t at, std::size_t length) {
        owed_space();
        if (at != written_) std::memmove(text_.data() + written_, text_.data() + at, length);
        written_ += length;
    }
    // The reference at `at`, or the "&" as written; gives the bytes taken.
    std::size_t reference(std::size_t at) {
        decoded_.clear();
        const ReferenceRead read =
            append_character_reference(text_, at, ReferencePlace::text, decoded_);
        if (read.taken == 0) {
            bytes(at, 1);
            return 1;
        }
        // A no-break space is no blank that collapses: each one shows, beside
        // others and at the ends alike. GBK lacks it, so it is written as a
        // plain space, one per reference, that is never collapsed or left out.
        if (!read.no_break_space && decoded_.size() == 1 && is_html_space(decoded_[0])) {
            space();
        } else {
            owed_space();
            decoded_.copy(text_.data() + written_, decoded_.size());
            written_ += decoded_.size();
        }
        return read.taken;
    }
    // The text written, its unwritten rest cut off.
    void finish() { text_.resize(written_); }

  private:
    void owed_space() {
        if (space_owed_ && written_ > 0) text_[written_++] = ' ';
        space_owed_ = false;
    }

    std::string& text_;
    std::size_t written_ = 0;
    std::string decoded_;
    bool space_owed_ = false;
};

}  // namespace

Text html_as_shown(Text html) {
    if (!needs_reading(html.view())) return html;
    std::string text = std::move(html).take();
    const std::string_view in = text;
    ShownText shown(text);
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
            at += shown.reference(at);
        } else {
            // Up to the next byte that may need reading, in one piece.
            std::size_t end = at + 1;
            while (end < in.size() && !may_need_reading(in[end])) ++end;
            shown.bytes(at, end - at);
            at = end;
        }
    }
    shown.finish();
    // The piece held no zero byte, and no reference gives one.
    Text shown_text = Text::from_nul_free(std::move(text));
    // Returned by name, not through "?:", which would copy it.
    if (is_full_width_space_at_an_end(shown_text.view())) return trim(shown_text);
    return shown_text;
}
