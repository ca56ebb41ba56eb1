// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "search/html/ascii.h"
#include "search/html/html_tree.h"
#include "search/html/sibling_places.h"

namespace {}  // namespace

std::string node_text(const HtmlNode& node) {
    if (node.kind == HtmlNodeKind::text) return node.text;
    std::string text;
    // Document order without recursion: the nodes still to visit, last first.
    std::vector<const HtmlNode*> pending(node.children.rbegin(), node.children.rend());
    while (!pending.empty()) {
        const HtmlNode* each = pending.back();
        pending.pop_back();
        text += each->text;
        std::copy(each->children.rbegin(), each->children.rend(), std::back_inserter(pending));
    }
    return text;
}

std::string shown_form(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    bool blank_before = false;
    for (const char c : text) {
        if (ascii::is_blank(c)) {
            blank_before = true;
            continue;
        }
        if (blank_before && !shown.empty()) shown += ' ';
        blank_before = false;
        shown += c;
    }
    return shown;
}

std::string text_as_shown(const HtmlNode& node) { return shown_form(node_text(node)); }

const std::string* attribute(const HtmlNode& node, std::string_view name) {
    for (const HtmlAttribute& each : node.attributes) {
        if (ascii::equal_ignoring_case(each.name, name)) return &each.value;
    }
    return nullptr;
}

void remove_nodes(std::span<HtmlNode* const> nodes) {
    std::vector<HtmlNode*> parents;
    for (HtmlNode* node : nodes) {
        if (node->parent == nullptr) continue;
        parents.push_back(node->parent);
        node->parent = nullptr;
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (HtmlNode* parent : parents) {
        std::erase_if(parent->children,
                      [parent](const HtmlNode* child) { return child->parent != parent; });
        number_children(*parent);
    }
}

void remove_node(HtmlNode& node) {
    HtmlNode* const one[] = {&node};
    remove_nodes(one);
}
