// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/html/html_tree.h"

struct SelectorList;

// A CSS selector as site definitions write them, compiled once and matched
// against many pages. Beside standard CSS it knows the definitions' own
// meanings: `:contains("text")` holds when the element's whole text holds the
// text (case counts), and a selector that starts with `:root` reads the whole
// page whatever the scope. `:scope` is the element a select starts from, and
// `:has()` takes a relative selector (`:has(> a)`, `:has(+ tr)`).
class Selector {
  public:
    // What a hostile definition can ask for: the selector's length, its
    // parts (compound selectors, arguments' included), which bound what one
    // select remembers per element, and how deep :not(), :is() and :has()
    // arguments nest. A :has() inside a :has() is refused outright, as CSS
    // does, for it multiplies the cost of both.
    static constexpr std::size_t most_length = 4096;
    static constexpr int most_parts = 32;
    static constexpr int most_nesting = 16;

    // The compiled selector, or one line naming the part that is malformed
    // or not supported, e.g. `":hover" is not supported`.
    [[nodiscard]] static std::variant<Selector, std::string> parse(std::string_view text);

    // The matching elements among the descendants of `scope` (the scope
    // itself too, when the selector's subject is `:scope`), in document order,
    // each once. A selector that starts with `:root` looks at the whole tree.
    [[nodiscard]] std::vector<HtmlNode*> select(HtmlNode& scope) const;
    // The first of select(), found without collecting the rest; nullptr when
    // none matches.
    [[nodiscard]] HtmlNode* select_first(HtmlNode& scope) const;

  private:
    explicit Selector(std::shared_ptr<const SelectorList> list) : list_(std::move(list)) {}

    std::shared_ptr<const SelectorList> list_;
};
