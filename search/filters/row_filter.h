// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/filters/written_filter.h"

// Whether `title` holds every term of `keywords`, as the andmatch row filter
// keeps a row. The terms are the runs of letters, digits and marks (anything
// else parts them); each must stand somewhere in the title, as part of a word
// or a whole one, with case folded away. With `longest_keywords`, only that
// many characters of the keywords count, for a site that cuts its titles
// short: the last term may then be the start of a word. Keywords without a
// term keep every row.
[[nodiscard]] bool title_holds_keywords(std::string_view title, std::string_view keywords,
                                        std::optional<std::size_t> longest_keywords = {});

// The filters of a definition's `rows`, compiled once. The format has one
// that decides about rows, andmatch, with an optional number: the longest
// keywords it compares. Any other filter is refused, naming its line.
class RowFilter {
  public:
    [[nodiscard]] static std::variant<RowFilter, std::string> compile(
        const std::vector<WrittenFilter>& written_filters);

    // Whether a row with `title` stays in the results of a search for
    // `keywords` (after the definition's keyword filters).
    [[nodiscard]] bool keeps(std::string_view title, std::string_view keywords) const;

  private:
    bool and_match_ = false;
    std::optional<std::size_t> longest_keywords_;
};
