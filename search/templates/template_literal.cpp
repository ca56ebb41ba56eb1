// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_literal.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "text/utf8_writing.h"

namespace {

[[nodiscard]] std::optional<std::uint32_t> digit_value(char c, std::uint32_t base) {
    std::uint32_t value = 0;
    if (c >= '0' && c <= '9') {
        value = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
        value = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
        return std::nullopt;
    }
    if (value >= base) return std::nullopt;
    return value;
}

// The number that `count` digits in `base` at the start of `digits` make;
// nullopt when fewer stand there.
[[nodiscard]] std::optional<std::uint32_t> read_digits(std::string_view digits, std::size_t count,
                                                       std::uint32_t base) {
    if (digits.size() < count) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto digit = digit_value(digits[i], base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

[[nodiscard]] bool is_scalar_value(std::uint32_t code_point) {
    return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

[[nodiscard]] std::optional<char> single_escape(char c) {
    switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case '\\':
            return '\\';
        case '"':
            return '"';
        default:
            return std::nullopt;
    }
}

// Decodes the escape whose letter is at the start of `rest`, appending it to
// `out`; returns how many characters after the backslash it took, or 0 when
// Go has no such escape.
[[nodiscard]] std::size_t decode_escape(std::string_view rest, std::string& out) {
    if (const auto simple = single_escape(rest[0])) {
        out += *simple;
        return 1;
    }
    struct Form {
        char letter;
        std::size_t digits;
    };
    for (const Form form : {Form{'x', 2}, Form{'u', 4}, Form{'U', 8}}) {
        if (rest[0] != form.letter) continue;
        const auto value = read_digits(rest.substr(1), form.digits, 16);
        if (!value) return 0;
        if (form.letter == 'x') {
            out += static_cast<char>(*value);
        } else if (is_scalar_value(*value)) {
            append_utf8(out, static_cast<char32_t>(*value));
        } else {
            return 0;
        }
        return 1 + form.digits;
    }
    const auto octal = read_digits(rest, 3, 8);
    if (!octal || *octal > 0xFF) return 0;
    out += static_cast<char>(*octal);
    return 3;
}

}  // namespace

std::string decode_go_quoted(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    std::size_t at = 0;
    while (at < body.size()) {
        const char c = body[at];
        if (c != '\\' || at + 1 == body.size()) {
            out += c;
            ++at;
            continue;
        }
        const std::size_t taken = decode_escape(body.substr(at + 1), out);
        if (taken == 0) {
            out += body.substr(at, 2);
            at += 2;
        } else {
            at += 1 + taken;
        }
    }
    return out;
}

std::string decode_go_raw(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    for (const char c : body) {
        if (c != '\r') out += c;
    }
    return out;
}
