// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "regex/pcre2_handles.h"

// Where the matches of one run and their capture groups lie in the subject,
// in UTF-16 units. Offsets only: texts are cut out when somebody reads them.
class MatchTable {
  public:
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool set = false;  // false for a group that took part in no match
    };

    explicit MatchTable(int groups) : groups_(groups) {}

    [[nodiscard]] std::size_t count() const { return offsets_.size() / stride(); }
    [[nodiscard]] int groups() const { return groups_; }
    // Group 0 is the whole match; `match` and `group` are 0-based and in range.
    [[nodiscard]] Span span(std::size_t match, int group) const;

    // `set_pairs` leading pairs of `ovector` hold the groups that were set.
    void add(const PCRE2_SIZE* ovector, int set_pairs);

  private:
    [[nodiscard]] std::size_t stride() const { return 2 * (static_cast<std::size_t>(groups_) + 1); }

    int groups_ = 0;
    std::vector<PCRE2_SIZE> offsets_;
};

struct PatternOptions {
    bool caseless = true;
    bool multiline = true;
    // The pattern and the subjects as Unicode text: surrogate pairs are one
    // character, and \d, \w and case folding reach past ASCII. Subjects must
    // then be valid UTF-16, since they are matched without a check.
    bool unicode = false;
    // "$" outside multi-line mode only at the very end, not before a final
    // line feed too.
    bool dollar_end_only = true;
    // "^" in multi-line mode also after a line feed that ends the subject.
    bool circumflex_after_final_newline = false;
};

// One compiled pattern, read-only once built, so several threads may match
// with it at once. Runs without UTF checks: the subjects come from GBK, which
// maps into the basic plane only, or from a conversion that only makes valid
// UTF-16, and a UTF check would rescan the whole subject on every call.
//
// Matching runs the JIT code with a JIT stack of a few MB per thread. When the
// JIT is missing or cannot take the pattern, the interpreter runs instead,
// under match and heap limits. Either way an engine that gives up (stack or
// limit exhausted) fails the whole run instead of handing back the matches
// found before it: a cut-off list would look like a complete page.
class CompiledPattern {
  public:
    // Null when the pattern does not compile. `use_jit` off forces the
    // interpreter, as on a machine without the JIT.
    [[nodiscard]] static std::unique_ptr<CompiledPattern> compile(std::u16string_view pattern,
                                                                  PatternOptions options,
                                                                  bool use_jit = true);

    // The same, or the engine's own message and where in the pattern (in
    // UTF-16 units) it stopped.
    [[nodiscard]] static std::variant<std::unique_ptr<CompiledPattern>, std::string>
    compile_or_reason(std::u16string_view pattern, PatternOptions options, bool use_jit = true);

    // The same, JIT-compiled, but compiled once for the whole process while
    // the pattern is among the last few asked for: compiling the result
    // pattern costs as much as matching it over a small page. Nothing of a
    // run is kept, only the compiled code, which no run changes.
    [[nodiscard]] static std::shared_ptr<const CompiledPattern> shared(std::u16string_view pattern,
                                                                       PatternOptions options);

    [[nodiscard]] bool jit() const { return jit_; }
    [[nodiscard]] int group_count() const { return groups_; }

    // Every match from left to right without overlap (`global`), or only the
    // first; nullopt when the engine gave up.
    [[nodiscard]] std::optional<MatchTable> find(std::u16string_view subject, bool global) const;

    // `subject` with its matches (or only the first) replaced; `$n`, `${n}` and
    // `$$` work as the engine defines them, an unset or unknown group gives
    // nothing. nullopt when the engine gave up or the replacement is malformed.
    [[nodiscard]] std::optional<std::u16string> substitute(std::u16string_view subject,
                                                           std::u16string_view replacement,
                                                           bool global) const;

  private:
    CompiledPattern(pcre2_handle::Code code, bool jit, int groups)
        : code_(std::move(code)), jit_(jit), groups_(groups) {}

    pcre2_handle::Code code_;
    bool jit_ = false;
    int groups_ = 0;
};
