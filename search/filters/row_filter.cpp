// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/row_filter.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>

namespace {

icu::UnicodeString folded(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(
               icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
        .foldCase();
}

bool is_term_character(UChar32 c) {
    const auto category = static_cast<UCharCategory>(u_charType(c));
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || category == U_DECIMAL_DIGIT_NUMBER ||
           category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK;
}

std::vector<icu::UnicodeString> terms(const icu::UnicodeString& keywords) {
    std::vector<icu::UnicodeString> out;
    icu::UnicodeString term;
    for (int32_t at = 0; at < keywords.length();) {
        const UChar32 c = keywords.char32At(at);
        at += U16_LENGTH(c);
        if (is_term_character(c)) {
            term.append(c);
        } else if (!term.isEmpty()) {
            out.push_back(term);
            term.remove();
        }
    }
    if (!term.isEmpty()) out.push_back(term);
    return out;
}

std::string line_prefix(const WrittenFilter& written_filter) {
    return "line " + std::to_string(written_filter.line) + ": filter \"" + written_filter.name +
           "\" ";
}

}  // namespace

bool title_holds_keywords(std::string_view title, std::string_view keywords,
                          std::optional<std::size_t> longest_keywords) {
    icu::UnicodeString wanted = folded(keywords);
    if (longest_keywords && static_cast<std::size_t>(wanted.countChar32()) > *longest_keywords) {
        wanted.truncate(wanted.moveIndex32(0, static_cast<int32_t>(*longest_keywords)));
    }
    const icu::UnicodeString held = folded(title);
    for (const icu::UnicodeString& term : terms(wanted)) {
        if (held.indexOf(term) < 0) return false;
    }
    return true;
}

std::variant<RowFilter, std::string> RowFilter::compile(
    const std::vector<WrittenFilter>& written_filters) {
    RowFilter filter;
    for (const WrittenFilter& written_filter : written_filters) {
        // They only write the row to a debugging log, which is not kept.
        if (written_filter.name == "strdump" || written_filter.name == "hexdump") continue;
        if (written_filter.name != "andmatch")
            return line_prefix(written_filter) + "is not supported for rows";
        if (written_filter.args.size() > 1)
            return line_prefix(written_filter) + "takes at most one argument";
        filter.and_match_ = true;
        if (written_filter.args.empty()) continue;
        const std::string& written = written_filter.args.front();
        std::size_t length = 0;
        const auto [end, error] =
            std::from_chars(written.data(), written.data() + written.size(), length);
        if (error != std::errc() || end != written.data() + written.size()) {
            return line_prefix(written_filter) + "needs a whole number, not \"" + written + "\"";
        }
        // 0 would compare nothing and keep every row; the format means a
        // length only when there is one.
        if (length > 0) filter.longest_keywords_ = length;
    }
    return filter;
}

bool RowFilter::keeps(std::string_view title, std::string_view keywords) const {
    return !and_match_ || title_holds_keywords(title, keywords, longest_keywords_);
}
