// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/html/html_tree.h"
#include "search/selectors/selector.h"

// The selected elements named by their ids (their tag where they have none),
// space-separated in the order select() gave them.
inline std::string names(const std::vector<HtmlNode*>& nodes) {
    std::string out;
    for (const HtmlNode* node : nodes) {
        if (!out.empty()) out += ' ';
        const std::string* id = attribute(*node, "id");
        out += id != nullptr ? *id : node->tag;
    }
    return out;
}

inline Selector compiled(std::string_view text) {
    auto parsed = Selector::parse(text);
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << text << " refused: " << *refusal;
        return std::get<Selector>(Selector::parse("*"));
    }
    return std::get<Selector>(std::move(parsed));
}

inline HtmlNode* element_by_id(HtmlNode& root, std::string_view id) {
    std::vector<HtmlNode*> pending{&root};
    while (!pending.empty()) {
        HtmlNode* node = pending.back();
        pending.pop_back();
        const std::string* value = attribute(*node, "id");
        if (value != nullptr && *value == id) return node;
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
    return nullptr;
}
