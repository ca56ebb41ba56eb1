// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regex/unicode_blocks.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <algorithm>
#include <cstdio>

namespace {

void append_code_point(UChar32 code_point, std::string& out) {
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\x{%X}", static_cast<unsigned>(code_point));
    out += escape;
}

}  // namespace

std::optional<std::string> unicode_block_ranges(std::string_view block_name, bool outside) {
    // A name of letters, digits and "-" only: anything else is no block and
    // must not reach ICU's name matching.
    const bool plain =
        !block_name.empty() && std::all_of(block_name.begin(), block_name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '-';
        });
    if (!plain) return std::nullopt;
    const std::string name(block_name);
    const int block = u_getPropertyValueEnum(UCHAR_BLOCK, name.c_str());
    if (block == UCHAR_INVALID_CODE) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set;
    set.applyIntPropertyValue(UCHAR_BLOCK, block, status);
    if (U_FAILURE(status)) return std::nullopt;
    if (outside) set.complement();
    set.remove(0xD800, 0xDFFF);
    if (set.isEmpty()) return std::nullopt;

    std::string out;
    for (int32_t i = 0; i < set.getRangeCount(); ++i) {
        const UChar32 first = set.getRangeStart(i);
        const UChar32 last = set.getRangeEnd(i);
        append_code_point(first, out);
        if (last != first) {
            out += '-';
            append_code_point(last, out);
        }
    }
    return out;
}
