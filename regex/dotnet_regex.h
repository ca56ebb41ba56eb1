// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CompiledPattern;

// A regular expression written in .NET's dialect, as site definitions write
// them, translated once for PCRE2 when it is compiled: inline options,
// Unicode block names such as \p{IsCyrillic}, named groups. Subjects and
// results are UTF-8. Matching runs under PCRE2's match and depth limits, so
// a pattern written to backtrack without end gives up instead of hanging.
// Read-only once compiled: several threads may match with it at once.
class DotnetRegex {
  public:
    // The compiled pattern, or one line saying why it cannot be: a
    // construct that has no PCRE2 form, or a malformed pattern.
    [[nodiscard]] static std::variant<DotnetRegex, std::string> compile(std::string_view pattern);

    // `subject` with every match replaced by `replacement`, which is written
    // in .NET's dialect ($1, ${1}, ${name}, $0, $&, $$); nullopt when the
    // engine gave up at its limits.
    [[nodiscard]] std::optional<std::string> replace(std::string_view subject,
                                                     std::string_view replacement) const;

    // The groups of the first match, group 0 being the whole match and a
    // group that took no part empty; nullopt when nothing matches or the
    // engine gave up.
    [[nodiscard]] std::optional<std::vector<std::string>> first_match(
        std::string_view subject) const;

    // Whether any part of `subject` matches.
    [[nodiscard]] bool found_in(std::string_view subject) const;

  private:
    explicit DotnetRegex(std::shared_ptr<const CompiledPattern> pattern);

    std::shared_ptr<const CompiledPattern> pattern_;
};
