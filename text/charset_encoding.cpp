// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/charset_encoding.h"

#include <unicode/ucnv_err.h>

#include <vector>

#include "text/icu_converter.h"
#include "text/percent.h"

std::optional<std::string> utf8_in_charset(std::string_view utf8, std::string_view charset) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string name(charset);
    // ICU opens its default converter for the empty name.
    if (name.empty()) return std::nullopt;
    const ConverterHandle target(ucnv_open(name.c_str(), &status));
    const ConverterHandle source(open_utf8_converter());
    if (U_FAILURE(status) || !target || !source) return std::nullopt;
    ucnv_setFromUCallBack(target.get(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr,
                          nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;

    // A character becomes at most a reference of ten bytes ("&#1114111;").
    std::string out(utf8.size() * 10 + 16, '\0');
    char* write = out.data();
    const char* read = utf8.data();
    ucnv_convertEx(target.get(), source.get(), &write, out.data() + out.size(), &read,
                   utf8.data() + utf8.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

std::string form_encoded(std::string_view bytes) {
    std::string escaped = percent_escaped(bytes, [](unsigned char byte) {
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' ||
                          byte == '.' || byte == '_' || byte == ' ';
        return !kept;
    });
    for (char& c : escaped) {
        if (c == ' ') c = '+';
    }
    return escaped;
}
