// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "search/html/html_tree.h"

// Steps between elements without recursion, which every walk over a page's
// elements takes once per element: inline, and over the element lists alone.

[[nodiscard]] inline HtmlNode* previous_element(const HtmlNode& node) {
    if (node.parent == nullptr || node.element_index == 0) return nullptr;
    return node.parent->element_children[node.element_index - 1];
}

[[nodiscard]] inline HtmlNode* next_element(const HtmlNode& node) {
    if (node.parent == nullptr) return nullptr;
    const auto& siblings = node.parent->element_children;
    return node.element_index + 1 < siblings.size() ? siblings[node.element_index + 1] : nullptr;
}

// The element after `node` in document order that lies below `root`, or
// nullptr; from `root` itself, its first element.
[[nodiscard]] inline HtmlNode* next_element_below(const HtmlNode& node, const HtmlNode& root) {
    if (!node.element_children.empty()) return node.element_children.front();
    for (const HtmlNode* at = &node; at != &root; at = at->parent) {
        if (HtmlNode* next = next_element(*at)) return next;
    }
    return nullptr;
}
