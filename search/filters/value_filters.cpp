// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/value_filters.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <vector>

#include "text/percent.h"
#include "text/percent_escape.h"

namespace {

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::vector<UChar32> code_points(std::string_view utf8_text) {
    std::vector<UChar32> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8_text.data());
    const auto length = static_cast<int32_t>(utf8_text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, at, length, c);
        out.push_back(c);
    }
    return out;
}

bool is_unreserved_or_reserved(unsigned char byte) {
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9')) {
        return true;
    }
    constexpr std::string_view kept = "-._~:/?#[]@!$&'()*+,;=";
    return kept.find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

namespace value_filters {

std::string replaced(std::string_view value, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = value.find(from); at != std::string_view::npos;
         at = value.find(from, copied)) {
        out.append(value.substr(copied, at - copied));
        out.append(to);
        copied = at + from.size();
    }
    out.append(value.substr(copied));
    return out;
}

std::string split_piece(std::string_view value, std::string_view separator, std::size_t index) {
    std::size_t begin = 0;
    for (std::size_t piece = 0; piece < index; ++piece) {
        const std::size_t at = value.find(separator, begin);
        if (at == std::string_view::npos) return {};
        begin = at + separator.size();
    }
    return std::string(value.substr(begin, value.find(separator, begin) - begin));
}

std::string trimmed(std::string_view value, std::string_view characters) {
    const std::vector<UChar32> set = code_points(characters);
    const auto trims = [&](UChar32 c) {
        return set.empty() ? u_isUWhiteSpace(c) != 0
                           : std::find(set.begin(), set.end(), c) != set.end();
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
    const auto length = static_cast<int32_t>(value.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, next, length, c);
        if (!trims(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV_OR_FFFD(bytes, begin, previous, c);
        if (!trims(c)) break;
        end = previous;
    }
    return std::string(
        value.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

std::string lower_case(std::string_view value) {
    return utf8(unicode(value).toLower(icu::Locale::getRoot()));
}

std::string upper_case(std::string_view value) {
    return utf8(unicode(value).toUpper(icu::Locale::getRoot()));
}

std::string url_decoded(std::string_view value) {
    std::string plus_as_space(value);
    std::replace(plus_as_space.begin(), plus_as_space.end(), '+', ' ');
    // The decoded bytes need not be UTF-8; what is not becomes U+FFFD.
    return utf8(unicode(url_decode(Text(plus_as_space)).view()));
}

std::string url_encoded(std::string_view value) {
    std::string out = percent_escaped(
        value, [](unsigned char byte) { return byte != ' ' && !is_unreserved_or_reserved(byte); });
    std::replace(out.begin(), out.end(), ' ', '+');
    return out;
}

std::string query_parameter(std::string_view address, std::string_view name) {
    const std::size_t question = address.find('?');
    if (question == std::string_view::npos) return {};
    std::string_view query = address.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name) {
            return equals == std::string_view::npos ? std::string()
                                                    : std::string(pair.substr(equals + 1));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

std::string valid_filename(std::string_view value) {
    constexpr std::string_view refused = "<>:\"/\\|?*";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || refused.find(c) != std::string_view::npos) continue;
        out += c;
    }
    return out;
}

std::string without_diacritics(std::string_view value) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(value);
    const icu::UnicodeString decomposed = decompose->normalize(unicode(value), status);
    icu::UnicodeString bare;
    for (int32_t at = 0; at < decomposed.length();) {
        const UChar32 c = decomposed.char32At(at);
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        at += U16_LENGTH(c);
    }
    const icu::UnicodeString composed = compose->normalize(bare, status);
    return U_FAILURE(status) ? std::string(value) : utf8(composed);
}

}  // namespace value_filters
