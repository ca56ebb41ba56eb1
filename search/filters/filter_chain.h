// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "search/filters/written_filter.h"

struct TemplateValues;

// Why a compiled chain could not finish a value.
struct FilterFailure {
    int line = 0;
    std::string filter;
    std::string reason;
};

// The filters of one field (or of the keywords, or of a download selector),
// compiled once when the site definition is read: every regular expression
// and every argument that is a template is compiled then, and every refusal
// found then, naming the filter and its line. Applying the chain to a value
// only runs what was compiled. Values are UTF-8.
//
// Bounds: at most `longest_chain` filters, arguments of at most
// `longest_argument` bytes (both refused at compile time); a value longer
// than `longest_value` bytes, coming in or made by a filter, stops the run,
// as does a regular expression whose engine gives up.
//
// The filters: append and prepend TEXT; replace [FROM, TO] (every FROM, case
// mattering); re_replace [PATTERN, REPLACEMENT] (every match, both in .NET's
// dialect); regexp PATTERN (the first group of the first match, the whole
// match for a pattern without groups, empty when nothing matches); split
// [SEPARATOR, INDEX] (the piece at INDEX from 0, empty past the last); trim
// [CHARACTERS] (white space when none are given); tolower; toupper;
// urldecode; urlencode; htmldecode; querystring NAME; validfilename;
// diacritics replace (see value_filters.h for each). The date filters
// (dateparse, timeparse, timeago, reltime, fuzzytime) change nothing, since
// no date is shown. Any other name is refused, andmatch too: it decides
// about rows (row_filter.h). Texts are UTF-8 throughout; the format's
// documentation names no other encoding for urlencode and urldecode.
//
// Read-only once compiled: several threads may apply one chain at once.
class FilterChain {
  public:
    static constexpr std::size_t longest_chain = 64;
    static constexpr std::size_t longest_argument = 4096;
    static constexpr std::size_t longest_value = std::size_t{1} << 20;

    // The chain, or "line 42: filter "foo" is not supported" and the like.
    [[nodiscard]] static std::variant<FilterChain, std::string> compile(
        const std::vector<WrittenFilter>& written_filters);

    // `value` through every filter in order, or the filter that stopped it
    // and why.
    [[nodiscard]] std::variant<std::string, FilterFailure> run(std::string value,
                                                               const TemplateValues& values) const;

    // The same for a caller that only takes a value: a chain that stops gives
    // the empty value, never a half-filtered one that would pass for a
    // result. A caller that reports why uses `run`.
    [[nodiscard]] std::string apply(std::string value, const TemplateValues& values) const;

  private:
    struct Steps;
    explicit FilterChain(std::shared_ptr<const Steps> steps);

    std::shared_ptr<const Steps> steps_;
};
