// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A .NET regular expression rewritten once into PCRE2's syntax (both UTF-8).
//
// Most of the two dialects agree; what differs is rewritten:
//  - \p{IsBlock} and \P{IsBlock} become the block's ranges from ICU;
//  - \uHHHH and \xHH become \x{...}; \v is .NET's vertical tab;
//  - .NET numbers the unnamed groups first and the named ones after them,
//    PCRE2 numbers all of them as they open: numbered back-references
//    (\1, \k<1>, (?(1)...)) are renumbered, and `pcre2_group` maps a .NET
//    group number to PCRE2's for the matches and the replacements.
// What has no PCRE2 form, or no .NET meaning, is refused with the construct
// named: balancing groups, character class subtraction, option letters
// other than i, m, n, s, x (RightToLeft has none inline), PCRE2's own verbs
// and group kinds, escapes .NET does not know.
struct DotnetTranslation {
    std::string pcre2_pattern;
    // Index: .NET group number (0 is the whole match); value: PCRE2's.
    std::vector<int> pcre2_group;
    // The named groups, each with its .NET number.
    std::vector<std::pair<std::string, int>> names;
};

[[nodiscard]] std::variant<DotnetTranslation, std::string> translate_dotnet_pattern(
    std::string_view pattern);

// A .NET replacement ($1, ${1}, ${name}, $0, $&, $$; a "$" that names no
// group stands for itself) rewritten for PCRE2's substitution, whose "$"
// forms are ${n}, ${name} and $$. $`, $', $+ and $_ have no PCRE2 form and
// are refused.
struct Pcre2Replacement {
    std::string text;
};
[[nodiscard]] std::variant<Pcre2Replacement, std::string> translate_dotnet_replacement(
    std::string_view replacement, const DotnetTranslation& pattern);
