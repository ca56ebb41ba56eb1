// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/selectors/selector_matcher.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "search/html/tree_walk.h"
#include "search/selectors/element_checks.h"

namespace {

// A compound that the document node or a relative selector's anchor can
// match: nothing but :scope or the anchor mark.
bool only_marks(const Compound& compound) {
    return compound.tag.empty() && !compound.conditions.empty() &&
           std::all_of(compound.conditions.begin(), compound.conditions.end(),
                       [](const Condition& each) {
                           return each.kind == Condition::Kind::scope ||
                                  each.kind == Condition::Kind::anchor;
                       });
}

}  // namespace

std::size_t SelectorMatcher::QuestionHash::operator()(const Question& question) const noexcept {
    const std::hash<const void*> hash;
    std::size_t seed = hash(question.asked) + static_cast<std::size_t>(question.kind);
    seed ^= hash(question.node) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= hash(question.anchor) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

bool SelectorMatcher::matches(const ComplexSelector& complex, const HtmlNode& node) {
    return matches_from(complex, complex.compounds.size() - 1, node, nullptr);
}

bool SelectorMatcher::matches_any(const SelectorList& list, const HtmlNode& node) {
    return std::any_of(list.complexes.begin(), list.complexes.end(),
                       [&](const ComplexSelector& complex) { return matches(complex, node); });
}

bool SelectorMatcher::matches_from(const ComplexSelector& complex, std::size_t part,
                                   const HtmlNode& node, const HtmlNode* anchor) {
    if (!compound_matches(complex.compounds[part], node, anchor)) return false;
    return part == 0 || left_side_matches(complex, part, node, anchor);
}

bool SelectorMatcher::remembered_match(const ComplexSelector& complex, std::size_t part,
                                       const HtmlNode& node, const HtmlNode* anchor) {
    if (!complex.remembers) return matches_from(complex, part, node, anchor);
    const Question question{Asked::part, &complex.compounds[part], &node, anchor};
    if (const auto known = answers_.find(question); known != answers_.end()) return known->second;
    const bool answer = matches_from(complex, part, node, anchor);
    answers_.emplace(question, answer);
    return answer;
}

// Whether the parts left of `part` match, joined to `node` by the combinator
// between them.
bool SelectorMatcher::left_side_matches(const ComplexSelector& complex, std::size_t part,
                                        const HtmlNode& node, const HtmlNode* anchor) {
    const std::size_t left = part - 1;
    switch (complex.combinators[left]) {
        case Combinator::child:
            return node.parent != nullptr && remembered_match(complex, left, *node.parent, anchor);
        case Combinator::descendant:
            for (const HtmlNode* up = node.parent; up != nullptr; up = up->parent)
                if (remembered_match(complex, left, *up, anchor)) return true;
            return false;
        case Combinator::adjacent: {
            const HtmlNode* before = previous_element(node);
            return before != nullptr && remembered_match(complex, left, *before, anchor);
        }
        case Combinator::sibling:
            return some_earlier_sibling_matches(complex, left, node, anchor);
    }
    return false;
}

// Rows can have a hundred thousand siblings: what the walk back learns is
// remembered for every sibling it passes, so that the next one stops where
// this one started.
bool SelectorMatcher::some_earlier_sibling_matches(const ComplexSelector& complex, std::size_t part,
                                                   const HtmlNode& node, const HtmlNode* anchor) {
    const Compound* asked = &complex.compounds[part];
    std::vector<const HtmlNode*> passed;
    bool answer = false;
    for (const HtmlNode* before = previous_element(node); before != nullptr;
         before = previous_element(*before)) {
        const auto known = answers_.find({Asked::this_or_earlier, asked, before, anchor});
        if (known != answers_.end()) {
            answer = known->second;
            break;
        }
        passed.push_back(before);
        if (matches_from(complex, part, *before, anchor)) {
            answer = true;
            break;
        }
    }
    for (const HtmlNode* each : passed)
        answers_.emplace(Question{Asked::this_or_earlier, asked, each, anchor}, answer);
    return answer;
}

// As some_earlier_sibling_matches(), forwards.
bool SelectorMatcher::some_later_sibling_matches(const Compound& compound, const HtmlNode& node) {
    std::vector<const HtmlNode*> passed;
    bool answer = false;
    for (const HtmlNode* next = next_element(node); next != nullptr; next = next_element(*next)) {
        const auto known = answers_.find({Asked::this_or_later, &compound, next, nullptr});
        if (known != answers_.end()) {
            answer = known->second;
            break;
        }
        passed.push_back(next);
        if (compound_matches(compound, *next, nullptr)) {
            answer = true;
            break;
        }
    }
    for (const HtmlNode* each : passed)
        answers_.emplace(Question{Asked::this_or_later, &compound, each, nullptr}, answer);
    return answer;
}

bool SelectorMatcher::compound_matches(const Compound& compound, const HtmlNode& node,
                                       const HtmlNode* anchor) {
    if (node.kind != HtmlNodeKind::element) {
        if (node.kind == HtmlNodeKind::text || !only_marks(compound)) return false;
    } else if (!tag_matches(compound, node)) {
        return false;
    }
    return std::all_of(
        compound.conditions.begin(), compound.conditions.end(),
        [&](const Condition& condition) { return condition_matches(condition, node, anchor); });
}

bool SelectorMatcher::condition_matches(const Condition& condition, const HtmlNode& node,
                                        const HtmlNode* anchor) {
    using Kind = Condition::Kind;
    switch (condition.kind) {
        case Kind::id: {
            const std::string* id = attribute(node, "id");
            return id != nullptr && *id == condition.value;
        }
        case Kind::class_name:
            return has_class(node, condition.value);
        case Kind::attribute:
            return attribute_matches(condition, node);
        case Kind::nth_child:
        case Kind::nth_last_child:
        case Kind::nth_of_type:
        case Kind::nth_last_of_type:
        case Kind::only_child:
        case Kind::only_of_type:
            return place_matches(condition, node);
        case Kind::empty:
            return node.children.empty();
        case Kind::root:
            return node.parent != nullptr && node.parent->kind == HtmlNodeKind::document;
        case Kind::scope:
            return &node == &scope_;
        case Kind::anchor:
            return &node == anchor;
        case Kind::contains:
            return contains_text(condition, node);
        case Kind::is:
            return matches_any(*condition.argument, node);
        case Kind::negation:
            return !matches_any(*condition.argument, node);
        case Kind::has:
            return has_relative(condition, node);
    }
    return false;
}

bool SelectorMatcher::contains_text(const Condition& condition, const HtmlNode& node) {
    const Question question{Asked::condition, &condition, &node, nullptr};
    if (const auto known = answers_.find(question); known != answers_.end()) return known->second;
    const bool answer = node_text(node).find(condition.value) != std::string::npos;
    answers_.emplace(question, answer);
    return answer;
}

bool SelectorMatcher::has_relative(const Condition& condition, const HtmlNode& node) {
    const Question question{Asked::condition, &condition, &node, nullptr};
    if (const auto known = answers_.find(question); known != answers_.end()) return known->second;
    const auto& complexes = condition.argument->complexes;
    const bool answer = std::any_of(
        complexes.begin(), complexes.end(),
        [&](const ComplexSelector& complex) { return relative_matches(complex, node); });
    answers_.emplace(question, answer);
    return answer;
}

// Whether some element stands where the relative selector reaches from the
// anchor. The one-part forms, which definitions mostly write, look only where
// their combinator points; longer ones search the anchor's subtree or its
// following siblings' subtrees.
bool SelectorMatcher::relative_matches(const ComplexSelector& complex, const HtmlNode& anchor) {
    const Combinator first = complex.combinators.front();
    if (complex.compounds.size() == 2) {
        const Compound& target = complex.compounds[1];
        switch (first) {
            case Combinator::descendant:
                return some_descendant_matches(target, anchor);
            case Combinator::child:
                return std::any_of(anchor.element_children.begin(), anchor.element_children.end(),
                                   [&](const HtmlNode* child) {
                                       return compound_matches(target, *child, nullptr);
                                   });
            case Combinator::adjacent: {
                const HtmlNode* next = next_element(anchor);
                return next != nullptr && compound_matches(target, *next, nullptr);
            }
            case Combinator::sibling:
                return some_later_sibling_matches(target, anchor);
        }
    }
    if (first == Combinator::descendant || first == Combinator::child)
        return some_in_subtree_matches(complex, anchor, anchor);
    // The parser lets only `+` lead a longer relative selector towards the
    // siblings: with `~`, every sibling's subtree would be read again for each
    // sibling before it.
    const HtmlNode* next = next_element(anchor);
    return next != nullptr &&
           (matches_from(complex, complex.compounds.size() - 1, *next, &anchor) ||
            some_in_subtree_matches(complex, *next, anchor));
}

// Remembered for every node it visits, so that a :has() asked of each of many
// nested elements reads each element below them once.
bool SelectorMatcher::some_descendant_matches(const Compound& compound, const HtmlNode& node) {
    const Question question{Asked::descendant, &compound, &node, nullptr};
    if (const auto known = answers_.find(question); known != answers_.end()) return known->second;
    bool answer = false;
    for (const HtmlNode* child : node.element_children) {
        if (compound_matches(compound, *child, nullptr) ||
            some_descendant_matches(compound, *child)) {
            answer = true;
            break;
        }
    }
    answers_.emplace(question, answer);
    return answer;
}

bool SelectorMatcher::some_in_subtree_matches(const ComplexSelector& complex, const HtmlNode& root,
                                              const HtmlNode& anchor) {
    const std::size_t subject = complex.compounds.size() - 1;
    for (const HtmlNode* at = next_element_below(root, root); at != nullptr;
         at = next_element_below(*at, root))
        if (matches_from(complex, subject, *at, &anchor)) return true;
    return false;
}
