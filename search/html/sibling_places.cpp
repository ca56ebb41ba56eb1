// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/sibling_places.h"

#include <string_view>
#include <unordered_map>

#include "search/html/html_tree.h"

void number_children(HtmlNode& parent) {
    parent.element_children.clear();
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
        HtmlNode& child = *parent.children[i];
        child.child_index = i;
        if (child.kind != HtmlNodeKind::element) continue;
        child.element_index = parent.element_children.size();
        parent.element_children.push_back(&child);
    }
    if (parent.element_children.size() < 2) {
        for (HtmlNode* child : parent.element_children)
            child->type_index = child->type_index_from_end = 0;
        return;
    }
    std::unordered_map<std::string_view, std::size_t> seen;
    for (HtmlNode* child : parent.element_children) child->type_index = seen[child->tag]++;
    for (HtmlNode* child : parent.element_children)
        child->type_index_from_end = seen[child->tag] - 1 - child->type_index;
}
