// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/selectors/selector.h"

#include <algorithm>

#include "search/html/tree_walk.h"
#include "search/selectors/selector_list.h"
#include "search/selectors/selector_matcher.h"
#include "search/selectors/selector_parser.h"

namespace {

HtmlNode& top_of(HtmlNode& node) {
    HtmlNode* top = &node;
    while (top->parent != nullptr) top = top->parent;
    return *top;
}

// One walk over the elements below a root in document order, testing the
// complex selectors that read from that root; `found` says whether to go on.
template <typename Found>
void walk(SelectorMatcher& matcher, HtmlNode& root,
          const std::vector<const ComplexSelector*>& from_here, bool root_itself, Found found) {
    const auto matches = [&](HtmlNode& node) {
        return std::any_of(from_here.begin(), from_here.end(), [&](const ComplexSelector* each) {
            return matcher.matches(*each, node);
        });
    };
    if (root_itself) {
        const bool scope_matches =
            std::any_of(from_here.begin(), from_here.end(), [&](const ComplexSelector* each) {
                return each->subject_is_scope && matcher.matches(*each, root);
            });
        if (scope_matches && !found(root)) return;
    }
    for (HtmlNode* at = next_element_below(root, root); at != nullptr;
         at = next_element_below(*at, root))
        if (matches(*at) && !found(*at)) return;
}

// The selector's complex selectors by where they read from: the scope, or
// (those that start with :root) the whole tree.
struct Groups {
    std::vector<const ComplexSelector*> from_scope;
    std::vector<const ComplexSelector*> from_root;
};

Groups group(const SelectorList& list) {
    Groups groups;
    for (const ComplexSelector& complex : list.complexes)
        (complex.from_root ? groups.from_root : groups.from_scope).push_back(&complex);
    return groups;
}

bool document_order(const HtmlNode* a, const HtmlNode* b) { return a->order < b->order; }

}  // namespace

std::variant<Selector, std::string> Selector::parse(std::string_view text) {
    auto parsed = parse_selector_list(text);
    if (auto* refusal = std::get_if<std::string>(&parsed)) return std::move(*refusal);
    return Selector(std::get<std::shared_ptr<const SelectorList>>(std::move(parsed)));
}

std::vector<HtmlNode*> Selector::select(HtmlNode& scope) const {
    const Groups groups = group(*list_);
    SelectorMatcher matcher(scope);
    std::vector<HtmlNode*> found;
    const auto keep = [&](HtmlNode& node) {
        found.push_back(&node);
        return true;
    };
    if (!groups.from_scope.empty()) walk(matcher, scope, groups.from_scope, true, keep);
    if (groups.from_root.empty()) return found;
    const std::size_t from_scope = found.size();
    HtmlNode& top = top_of(scope);
    walk(matcher, top, groups.from_root, &top == &scope, keep);
    if (from_scope == 0 || from_scope == found.size()) return found;
    // Two walks, each in document order: merge them and drop what both found.
    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(from_scope),
                       found.end(), document_order);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

HtmlNode* Selector::select_first(HtmlNode& scope) const {
    const Groups groups = group(*list_);
    SelectorMatcher matcher(scope);
    HtmlNode* first_from_scope = nullptr;
    HtmlNode* first_from_root = nullptr;
    if (!groups.from_scope.empty())
        walk(matcher, scope, groups.from_scope, true, [&](HtmlNode& node) {
            first_from_scope = &node;
            return false;
        });
    if (!groups.from_root.empty()) {
        HtmlNode& top = top_of(scope);
        walk(matcher, top, groups.from_root, &top == &scope, [&](HtmlNode& node) {
            first_from_root = &node;
            return false;
        });
    }
    if (first_from_scope == nullptr) return first_from_root;
    if (first_from_root == nullptr) return first_from_scope;
    return document_order(first_from_root, first_from_scope) ? first_from_root : first_from_scope;
}
