// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/html_references.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "text/codepage.h"
#include "text/gbk_table_reading.h"
#include "text/html_reference_table.h"
#include "text/utf8_writing.h"

namespace {

constexpr char32_t replacement_character = 0xFFFD;
constexpr char32_t last_code_point = 0x10FFFF;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_ascii_alphanumeric(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hex_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Appends the GBK bytes of one character to `out`; false, appending
// nothing, when GBK lacks it. GBK holds nothing beyond the Basic
// Multilingual Plane.
bool append_gbk(char32_t code_point, std::string& out) {
    if (code_point == 0 || code_point > 0xFFFF) return false;
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
        return true;
    }
    const auto unit = static_cast<char16_t>(code_point);
    const gbk_tables::Tables& tables = gbk_tables::tables();
    // ICU writes "?" for a character that GBK lacks, or drops it when it is
    // one that may be ignored; the tables hold what ICU writes.
    if (!tables.usable) {
        const Text converted = u16_to_gbk(std::u16string_view(&unit, 1));
        if (converted.empty() || converted == "?") return false;
        out += converted.view();
        return true;
    }
    const std::uint16_t bytes = tables.bytes_of_unit[unit];
    if (bytes == 0 || bytes == '?') return false;
    if (bytes >= 0x100) out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
    return true;
}

// A reference read at an "&": how many bytes it takes and what it stands for.
struct Reference {
    std::size_t length = 0;
    char32_t first = 0;
    char32_t second = 0;
};

// What HTML reads 0x80 to 0x9F as in a numeric reference: the characters of
// windows-1252 there; 0 where that code page has none and the value stands.
constexpr std::array<char16_t, 32> c1_replacements = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t numeric_character(char32_t value) {
    if (value == 0 || value > last_code_point) return replacement_character;
    if (value >= 0xD800 && value <= 0xDFFF) return replacement_character;
    if (value >= 0x80 && value <= 0x9F && c1_replacements[value - 0x80] != 0) {
        return c1_replacements[value - 0x80];
    }
    return value;
}

// "&#" and digits at `at`, with or without the ";" after them.
std::optional<Reference> read_numeric(std::string_view text, std::size_t at) {
    std::size_t next = at + 2;
    const bool hex = next < text.size() && (text[next] == 'x' || text[next] == 'X');
    if (hex) ++next;
    const std::size_t digits_begin = next;
    char32_t value = 0;
    while (next < text.size() &&
           (hex ? is_ascii_hex_digit(text[next]) : is_ascii_digit(text[next]))) {
        const int digit = hex ? hex_value(text[next]) : text[next] - '0';
        // Past the last code point the value only needs to stay past it.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit),
                                   last_code_point + 1);
        ++next;
    }
    if (next == digits_begin) return std::nullopt;
    if (next < text.size() && text[next] == ';') ++next;
    return Reference{.length = next - at, .first = numeric_character(value), .second = 0};
}

using NamedTable = decltype(html_references::named_references);

// The table's names in an open-addressed hash table, made once: a page may
// hold a reference in every title, and a lookup then costs a hash of a few
// bytes and, as a rule, one comparison.
class NameIndex {
  public:
    explicit NameIndex(const NamedTable& table) : table_(table) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::size_t slot = hash(table[i].name()) & mask;
            while (slots_[slot] != 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<std::uint16_t>(i + 1);
        }
    }

    [[nodiscard]] const html_references::NamedReference* find(std::string_view name) const {
        for (std::size_t slot = hash(name) & mask;; slot = (slot + 1) & mask) {
            const std::uint16_t entry = slots_[slot];
            if (entry == 0) return nullptr;
            const html_references::NamedReference& reference = table_[entry - 1];
            if (reference.name() == name) return &reference;
        }
    }

  private:
    // A power of two, more than twice the number of names: runs of taken
    // slots stay short.
    static constexpr std::size_t size = 8192;
    static constexpr std::size_t mask = size - 1;
    static_assert(size > 2 * std::tuple_size_v<NamedTable>);

    // FNV-1a.
    static std::size_t hash(std::string_view name) {
        std::uint32_t value = 2166136261U;
        for (const char c : name) {
            value = (value ^ static_cast<unsigned char>(c)) * 16777619U;
        }
        return value;
    }

    const NamedTable& table_;
    std::array<std::uint16_t, size> slots_{};
};

const html_references::NamedReference* find_named(std::string_view name) {
    static const NameIndex index(html_references::named_references);
    return index.find(name);
}

// A name of the table at `at` + 1: the whole run of letters and digits when
// a ";" ends it, else the longest legacy name that begins the run. In an
// attribute, a legacy name followed by "=" or a letter or digit is no
// reference.
std::optional<Reference> read_named(std::string_view text, std::size_t at, ReferencePlace place) {
    const std::size_t name_begin = at + 1;
    std::size_t run_end = name_begin;
    while (run_end < text.size() && is_ascii_alphanumeric(text[run_end])) ++run_end;
    const std::size_t run = run_end - name_begin;
    if (run == 0) return std::nullopt;
    if (run <= html_references::longest_name && run_end < text.size() && text[run_end] == ';') {
        if (const auto* entry = find_named(text.substr(name_begin, run))) {
            return Reference{.length = run + 2, .first = entry->first, .second = entry->second};
        }
    }
    for (std::size_t length = std::min(run, html_references::longest_legacy_name); length > 0;
         --length) {
        const auto* entry = find_named(text.substr(name_begin, length));
        if (entry == nullptr || !entry->legacy) continue;
        const std::size_t after = name_begin + length;
        const bool continues =
            after < text.size() && (text[after] == '=' || is_ascii_alphanumeric(text[after]));
        if (place == ReferencePlace::attribute && continues) return std::nullopt;
        return Reference{.length = length + 1, .first = entry->first, .second = entry->second};
    }
    return std::nullopt;
}

std::optional<Reference> read_reference(std::string_view text, std::size_t at,
                                        ReferencePlace place) {
    if (at + 1 < text.size() && text[at + 1] == '#') return read_numeric(text, at);
    return read_named(text, at, place);
}

constexpr char32_t no_break_space = 0xA0;

// Appends the GBK bytes of what `reference` stands for in `place` to `out`;
// false, appending nothing, when GBK lacks any of its characters.
bool append_gbk(const Reference& reference, ReferencePlace place, std::string& out) {
    // GBK (code page 936) has no no-break space, and ICU's table for it no
    // fallback; between tags it shows as a space, which is what a reader of
    // the text is to see. Only GB18030 holds it, in four bytes.
    if (place == ReferencePlace::text && reference.first == no_break_space) {
        out += ' ';
        return true;
    }
    const std::size_t before = out.size();
    if (!append_gbk(reference.first, out)) return false;
    if (reference.second == 0 || append_gbk(reference.second, out)) return true;
    out.resize(before);
    return false;
}

// `in` with each "&" that `append` reads as a reference replaced by what it
// appends; `append` gives how many bytes it took, 0 for an "&" that stands.
template <typename Append>
std::string decode_references(std::string_view in, Append append) {
    std::size_t amp = in.find('&');
    std::string out;
    out.reserve(in.size());
    std::size_t copied = 0;
    while (amp != std::string_view::npos) {
        out.append(in.substr(copied, amp - copied));
        const std::size_t taken = append(in, amp, out);
        if (taken > 0) {
            copied = amp + taken;
        } else {
            out += '&';
            copied = amp + 1;
        }
        amp = in.find('&', copied);
    }
    out.append(in.substr(copied));
    return out;
}

}  // namespace

ReferenceRead append_character_reference(std::string_view text, std::size_t at,
                                         ReferencePlace place, std::string& out) {
    const std::optional<Reference> reference = read_reference(text, at, place);
    if (!reference || !append_gbk(*reference, place, out)) return {};
    return {.taken = reference->length,
            .no_break_space = place == ReferencePlace::text && reference->first == no_break_space};
}

Text decode_character_references(const Text& text, ReferencePlace place) {
    if (text.view().find('&') == std::string_view::npos) return text;
    // "&", ";" and "#" are below 0x40, so none of them is ever the second
    // byte of a GBK character: the text can be read byte by byte.
    return Text::from_nul_free(decode_references(
        text.view(), [place](std::string_view in, std::size_t at, std::string& out) {
            // A reference GBK cannot hold stands as written.
            return append_character_reference(in, at, place, out).taken;
        }));
}

std::string decode_character_references_utf8(std::string_view text, ReferencePlace place) {
    return decode_references(text, [place](std::string_view in, std::size_t at, std::string& out) {
        const std::optional<Reference> reference = read_reference(in, at, place);
        if (!reference) return std::size_t{0};
        append_utf8(out, reference->first);
        if (reference->second != 0) append_utf8(out, reference->second);
        return reference->length;
    });
}
