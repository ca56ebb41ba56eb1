// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/sibling_places.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "search/html/html_tree.h"

namespace {

// Counts of siblings per tag: by number for the tags the parser knows,
// which are nearly all, by name for the rest.
class TagCounts {
  public:
    void clear_for(const HtmlNode& node) {
        if (known(node)) by_id_[static_cast<std::size_t>(node.tag_id)] = 0;
    }
    std::size_t& operator[](const HtmlNode& node) {
        if (known(node)) return by_id_[static_cast<std::size_t>(node.tag_id)];
        return by_name_[node.tag];
    }

  private:
    static constexpr std::size_t table_size = 256;
    static bool known(const HtmlNode& node) {
        return node.tag_id != unknown_tag_id() && node.tag_id >= 0 &&
               static_cast<std::size_t>(node.tag_id) < table_size;
    }
    // Only the entries clear_for() set are read: no need to clear them all
    // for each of a page's many parents.
    std::array<std::size_t, table_size> by_id_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::map<std::string_view, std::size_t> by_name_;
};

}  // namespace

void number_children(HtmlNode& parent) {
    parent.element_children.clear();
    parent.element_children.reserve(parent.children.size());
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
    TagCounts counts;
    for (const HtmlNode* child : parent.element_children) counts.clear_for(*child);
    for (HtmlNode* child : parent.element_children) child->type_index = counts[*child]++;
    for (HtmlNode* child : parent.element_children)
        child->type_index_from_end = counts[*child] - 1 - child->type_index;
}
