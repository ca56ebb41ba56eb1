// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <unordered_map>

#include "search/html/html_tree.h"
#include "search/selectors/selector_list.h"

// Matches compiled selectors against the elements of one tree for one select
// call: right to left from the candidate, remembering what it learns about
// nodes (their text for :contains, their :has() answers, which parts
// matched where) so that no node is read again for the same question. What
// it remembers holds only while the tree is unchanged, so it lives no longer
// than the call.
class SelectorMatcher {
  public:
    explicit SelectorMatcher(const HtmlNode& scope) : scope_(scope) {}

    [[nodiscard]] bool matches(const ComplexSelector& complex, const HtmlNode& node);
    [[nodiscard]] bool matches_any(const SelectorList& list, const HtmlNode& node);

  private:
    // What is remembered: whether a part of a complex selector matched at a
    // node (for the anchor, when the selector is relative), or the answer of
    // a :contains() or :has() condition, or whether some descendant of a node
    // matches a :has() argument's one compound, or whether an element or
    // some element before it (after it) among its siblings matches a part
    // (a compound).
    enum class Asked { part, condition, descendant, this_or_earlier, this_or_later };
    struct Question {
        Asked kind = Asked::part;
        const void* asked = nullptr;
        const HtmlNode* node = nullptr;
        const HtmlNode* anchor = nullptr;
        bool operator==(const Question&) const = default;
    };
    struct QuestionHash {
        std::size_t operator()(const Question& question) const noexcept;
    };
    using Answers = std::unordered_map<Question, bool, QuestionHash>;

    bool matches_from(const ComplexSelector& complex, std::size_t part, const HtmlNode& node,
                      const HtmlNode* anchor);
    bool remembered_match(const ComplexSelector& complex, std::size_t part, const HtmlNode& node,
                          const HtmlNode* anchor);
    bool left_side_matches(const ComplexSelector& complex, std::size_t part, const HtmlNode& node,
                           const HtmlNode* anchor);
    bool compound_matches(const Compound& compound, const HtmlNode& node, const HtmlNode* anchor);
    bool condition_matches(const Condition& condition, const HtmlNode& node,
                           const HtmlNode* anchor);
    bool contains_text(const Condition& condition, const HtmlNode& node);
    bool has_relative(const Condition& condition, const HtmlNode& node);
    bool relative_matches(const ComplexSelector& complex, const HtmlNode& anchor);
    bool some_descendant_matches(const Compound& compound, const HtmlNode& node);
    bool some_earlier_sibling_matches(const ComplexSelector& complex, std::size_t part,
                                      const HtmlNode& node, const HtmlNode* anchor);
    bool some_later_sibling_matches(const Compound& compound, const HtmlNode& node);
    bool some_in_subtree_matches(const ComplexSelector& complex, const HtmlNode& root,
                                 const HtmlNode& anchor);

    const HtmlNode& scope_;
    Answers answers_;
};
