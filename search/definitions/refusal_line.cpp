// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/refusal_line.h"

#include <system_error>

namespace definitions {

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

}  // namespace

std::string without_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // U+0080 to U+009F are written C2 80 to C2 9F.
        const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                        static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            out += '?';
            if (c1) ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

std::string refusal_line(std::string_view file, int line, std::string_view reason) {
    std::string whole(file);
    if (line > 0) {
        // Appended, not ":" + std::to_string: see template_expression.cpp's quoted().
        whole += ':';
        whole += std::to_string(line);
    }
    whole += ": ";
    whole += reason;
    whole = without_controls(whole);
    if (whole.size() > longest_refusal) {
        std::size_t cut = longest_refusal;
        while (cut > 0 && is_continuation(whole[cut])) --cut;
        whole.resize(cut);
        whole += "…";
    }
    return whole;
}

std::string error_text(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace definitions
