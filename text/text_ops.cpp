// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/text_ops.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Both bytes of the GBK full-width space, which is this byte twice (A1 A1); a lone A1, or A1
// before any other byte, is no space.
constexpr unsigned char full_width_space_lead = 0xA1;

// Only ASCII upper-case letters change; bytes of 0x80 and above, being negative or high as a char,
// fall outside 'A'..'Z' and pass through unchanged.
constexpr char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// `a` starts on a character of its own. The trail byte of a double-byte
// character may look like a letter: it is compared exactly, with its lead
// byte, so that folding never makes one character match another.
bool equal_folded(const char* a, const char* b, std::size_t n) {
    // The step is clamped to the bytes left, so a lead byte as the last of the `n` bytes counts as
    // one byte and is compared through fold, which leaves it as it is; nothing is read past `n`.
    for (std::size_t i = 0; i < n;) {
        const std::size_t length =
            std::min(gbk_scan::step(static_cast<unsigned char>(a[i])), n - i);
        if (length == 1 ? fold(a[i]) != fold(b[i]) : std::memcmp(a + i, b + i, length) != 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// Clamped so that a lead byte as the text's last byte gives 1, keeping `at + length` within the
// text.
std::size_t char_length(std::string_view text, std::size_t at) {
    return std::min(gbk_scan::step(static_cast<unsigned char>(text[at])), text.size() - at);
}

// The length of the space character at `at` (1 or 2), or 0 when none stands there.
std::size_t space_length(std::string_view text, std::size_t at) {
    // Only the ASCII space counts here; tabs and line breaks give 0.
    if (text[at] == ' ') return 1;
    if (at + 1 < text.size() && static_cast<unsigned char>(text[at]) == full_width_space_lead &&
        static_cast<unsigned char>(text[at + 1]) == full_width_space_lead) {
        return 2;
    }
    return 0;
}

// Steps by whole characters, so only bytes that start a character are shifted; for to_lower, 'A'
// (0x41) plus 32 gives 'a' (0x61).
Text map_ascii(const Text& text, char from_first, char from_last, int shift) {
    std::string out(text.view());
    // The trail byte of a double-byte character may look like a letter; it
    // is stepped over with its lead byte.
    for (std::size_t at = 0; at < out.size();
         at += gbk_scan::step(static_cast<unsigned char>(out[at]))) {
        char& c = out[at];
        if (c >= from_first && c <= from_last) c = static_cast<char>(c + shift);
    }
    return Text(std::move(out));
}

}  // namespace

namespace gbk_scan {

// `from` must be a character start, since stepping goes on from it. `last_start` is the last
// position where `what` still fits: a 10-byte text and a 3-byte `what` give 7.
std::size_t find(std::string_view text, std::string_view what, std::size_t from, bool ignore_case) {
    if (from >= text.size()) return npos;
    if (what.empty()) return 0;
    if (what.size() > text.size()) return npos;
    const std::size_t last_start = text.size() - what.size();

    // Tries every character start from `from`; a two-byte step may jump past `last_start`, which
    // ends the loop.
    if (ignore_case) {
        for (std::size_t at = from; at <= last_start;
             at += gbk_scan::step(static_cast<unsigned char>(text[at]))) {
            if (equal_folded(text.data() + at, what.data(), what.size())) return at;
        }
        return npos;
    }

    // memchr finds candidates quickly; `boundary` walks the character starts so
    // that a candidate on a trail byte is passed over.
    std::size_t boundary = from;
    // `boundary` only ever moves forward, so all the candidates together walk the text once.
    std::size_t candidate_from = from;
    const char first = what.front();
    // For the bytes B0 61 61 and "a": memchr finds 1, `boundary` steps from 0 to 2 and so passes
    // 1, a trail byte; the next memchr finds 2, where `boundary` stands, and 2 is returned.
    while (candidate_from <= last_start) {
        const void* hit =
            std::memchr(text.data() + candidate_from, first, last_start - candidate_from + 1);
        if (!hit) return npos;
        const std::size_t candidate = static_cast<const char*>(hit) - text.data();
        while (boundary < candidate)
            boundary += gbk_scan::step(static_cast<unsigned char>(text[boundary]));
        if (boundary == candidate &&
            std::memcmp(text.data() + candidate, what.data(), what.size()) == 0) {
            return candidate;
        }
        candidate_from = candidate + 1;
    }
    return npos;
}

}  // namespace gbk_scan

int find(const Text& text, const Text& what, int start, bool ignore_case) {
    // Turns the 1-based `start` into a 0-based offset: `start` 3 searches from offset 2, and a
    // match at offset 4 is returned as 5.
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (what.empty()) return from < text.size() ? 1 : -1;
    const std::size_t at = gbk_scan::find(text.view(), what.view(), from, ignore_case);
    return at == gbk_scan::npos ? -1 : static_cast<int>(at) + 1;
}

// Matches may overlap, since each search resumes one character after the last match: "aaa" and
// "aa" find offsets 0 then 1, giving 2.
int find_last(const Text& text, const Text& what, bool ignore_case) {
    if (what.empty()) return text.empty() ? -1 : 1;
    int last = -1;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = gbk_scan::find(text.view(), what.view(), from, ignore_case);
        if (at == gbk_scan::npos) return last;
        last = static_cast<int>(at) + 1;
        // The match starts on a boundary, so the character after it is one too.
        from = at + char_length(text.view(), at);
    }
}

// Searching resumes after each match and never looks inside `with`: "aaa" with "aa" to "b" gives
// "ba". With `ignore_case` the matched bytes are replaced by `with` as it is given.
Text replace_all(const Text& text, const Text& what, const Text& with, bool ignore_case) {
    if (what.empty() || text.empty()) return text;
    const std::string_view source = text.view();
    std::string out;
    out.reserve(source.size());
    std::size_t copied = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = gbk_scan::find(source, what.view(), from, ignore_case);
        if (at == gbk_scan::npos) break;
        out.append(source, copied, at - copied);
        out += with.view();
        copied = from = at + what.size();
    }
    out.append(source, copied);
    return Text(std::move(out));
}

// Searches with exact comparison. "a,,b," split at "," gives "a", "" and "b"; a separator at the
// start gives an empty first piece.
std::vector<Text> split(const Text& text, const Text& separator) {
    std::vector<Text> pieces;
    if (text.empty()) return pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    const std::string_view source = text.view();
    std::size_t piece_start = 0;
    for (;;) {
        const std::size_t at = gbk_scan::find(source, separator.view(), piece_start);
        if (at == gbk_scan::npos) break;
        pieces.emplace_back(source.substr(piece_start, at - piece_start));
        piece_start = at + separator.size();
    }
    if (piece_start < source.size()) pieces.emplace_back(source.substr(piece_start));
    return pieces;
}

Text left(const Text& text, int n) {
    if (n <= 0) return {};
    // substr clamps the count, so `n` beyond the size gives the whole text.
    return Text(text.view().substr(0, static_cast<std::size_t>(n)));
}

Text right(const Text& text, int n) {
    if (n <= 0) return {};
    // Clamped so `n` beyond the size gives the whole text rather than an offset below zero.
    const std::size_t count = std::min(static_cast<std::size_t>(n), text.size());
    return Text(text.view().substr(text.size() - count));
}

Text middle(const Text& text, int start, int n) {
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    // A start past the end gives the empty text; a count past the end is clamped by substr.
    if (from >= text.size() || n == 0) return {};
    return Text(n < 0 ? text.view().substr(from)
                      : text.view().substr(from, static_cast<std::size_t>(n)));
}

Text trim(const Text& text) {
    const std::string_view source = text.view();
    std::size_t begin = 0;
    while (begin < source.size()) {
        const std::size_t space = space_length(source, begin);
        if (space == 0) break;
        begin += space;
    }
    // Walk the characters forwards so that a trail byte A1 is never taken for
    // half of a full-width space.
    std::size_t end = begin;
    // `end` follows the end of the last character that is not a space: A1 A1, 'x', ' ', A1 A1
    // gives `begin` 2 and `end` 3, so "x".
    for (std::size_t at = begin; at < source.size();) {
        const std::size_t space = space_length(source, at);
        if (space) {
            at += space;
        } else {
            at += char_length(source, at);
            end = at;
        }
    }
    return Text(source.substr(begin, end - begin));
}

Text remove_spaces(const Text& text) {
    const std::string_view source = text.view();
    std::string out;
    out.reserve(source.size());
    // Copies whole characters, so a trail byte of A1 inside a double-byte character is kept with
    // its lead byte.
    for (std::size_t at = 0; at < source.size();) {
        if (const std::size_t space = space_length(source, at)) {
            at += space;
            continue;
        }
        const std::size_t length = char_length(source, at);
        out.append(source, at, length);
        at += length;
    }
    return Text(std::move(out));
}

Text to_lower(const Text& text) { return map_ascii(text, 'A', 'Z', 'a' - 'A'); }
Text to_upper(const Text& text) { return map_ascii(text, 'a', 'z', 'A' - 'a'); }

bool equal_ignoring_case(const Text& a, const Text& b) {
    // Different sizes can never be equal, so no lowered copies are made for them.
    return a.size() == b.size() && to_lower(a) == to_lower(b);
}

bool starts_with_ignoring_case(const Text& text, const Text& prefix) {
    // `left` clamps, so a text shorter than `prefix` comes out shorter than it and compares
    // unequal.
    return equal_ignoring_case(left(text, static_cast<int>(prefix.size())), prefix);
}

int to_int(const Text& text) {
    const std::string_view s = text.view();
    std::size_t at = 0;
    while (at < s.size()) {
        // Leading blanks here include tab, carriage return, line feed and the full-width space,
        // unlike trim.
        if (s[at] == ' ' || s[at] == '\t' || s[at] == '\r' || s[at] == '\n') {
            ++at;
        } else if (space_length(s, at) == 2) {
            at += 2;
        } else {
            break;
        }
    }
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        negative = s[at] == '-';
        ++at;
    }
    long long value = 0;
    for (;;) {
        int digit;
        if (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            digit = s[at] - '0';
            at += 1;
        } else if (at + 1 < s.size() && static_cast<unsigned char>(s[at]) == 0xA3 &&
                   static_cast<unsigned char>(s[at + 1]) >= 0xB0 &&
                   static_cast<unsigned char>(s[at + 1]) <= 0xB9) {
            // A full-width digit is A3 followed by B0 to B9; the second byte minus B0 is its
            // value.
            digit = static_cast<unsigned char>(s[at + 1]) - 0xB0;  // full-width "０" to "９"
            at += 2;
        } else {
            break;
        }
        // Capping at INT_MAX + 1 keeps the value from overflowing on long digit strings and still
        // lets "-2147483648" reach INT_MIN; "99999999999" is capped at 2147483648 and then clamped
        // to INT_MAX.
        value = std::min(value * 10 + digit, static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) value = -value;
    return static_cast<int>(
        std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// std::to_string gives ASCII digits and an optional minus, never a zero byte.
Text from_int(long long value) { return Text(std::to_string(value)); }
