// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class CompiledPattern;
struct DotnetTranslation;

// A regular expression written in .NET's dialect, as site definitions write
// them, translated once for PCRE2 when it is compiled: inline options,
// Unicode block names such as \p{IsCyrillic}, named groups. Subjects and
// results are UTF-8. Matching runs under PCRE2's match and depth limits, so
// a pattern written to backtrack without end gives up instead of hanging.
// Read-only once compiled: several threads may match with it at once.
//
// Groups are numbered as .NET numbers them: the unnamed ones first, then the
// named ones, each kind in the order it opens.
//
// When the engine gives up (its match, depth or heap limit, or the JIT's
// stack), nothing of the run is handed out: `replace` gives nullopt rather
// than a text with only some matches replaced, which would pass for a whole
// result. `first_match` and `found_in` fold it into "no match"; `search`
// and `replace` tell the two apart.
class DotnetRegex {
  public:
    enum class Outcome { matched, no_match, gave_up };
    struct Search {
        Outcome outcome = Outcome::no_match;
        // As `first_match` gives them when it matched; else empty.
        std::vector<std::string> groups;
    };

    // A replacement in .NET's dialect, translated once for this expression's
    // groups: "$3" names a group only when the expression has a third.
    class Replacement {
      private:
        friend class DotnetRegex;
        explicit Replacement(std::u16string pcre2_form) : pcre2_form_(std::move(pcre2_form)) {}
        std::u16string pcre2_form_;
    };

    // The compiled pattern, or one line saying why it cannot be: a
    // construct that has no PCRE2 form, or a malformed pattern.
    [[nodiscard]] static std::variant<DotnetRegex, std::string> compile(std::string_view pattern);

    // `subject` with every match replaced by `replacement`, which is written
    // in .NET's dialect ($1, ${1}, ${name}, $0, $&, $$); nullopt when the
    // engine gave up at its limits, or when the replacement uses $`, $', $+
    // or $_, which have no PCRE2 form (translate_replacement says so ahead).
    [[nodiscard]] std::optional<std::string> replace(std::string_view subject,
                                                     std::string_view replacement) const;

    // The replacement translated once, for many `replace` calls; or why it
    // cannot be ($`, $', $+ and $_ have no PCRE2 form).
    [[nodiscard]] std::variant<Replacement, std::string> translate_replacement(
        std::string_view replacement) const;
    [[nodiscard]] std::optional<std::string> replace(std::string_view subject,
                                                     const Replacement& replacement) const;

    // The groups of the first match, group 0 being the whole match and a
    // group that took no part empty; nullopt when nothing matches or the
    // engine gave up.
    [[nodiscard]] std::optional<std::vector<std::string>> first_match(
        std::string_view subject) const;

    // The first match, or why there is none.
    [[nodiscard]] Search search(std::string_view subject) const;

    // Whether any part of `subject` matches.
    [[nodiscard]] bool found_in(std::string_view subject) const;

  private:
    DotnetRegex(std::shared_ptr<const CompiledPattern> pattern,
                std::shared_ptr<const DotnetTranslation> translation);

    std::shared_ptr<const CompiledPattern> pattern_;
    std::shared_ptr<const DotnetTranslation> translation_;
};
