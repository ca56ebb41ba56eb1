// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A selector and a page from one input: the option byte, the selector up to
// the first zero byte, and the page after it (zero bytes and all). The page is
// parsed and, when the selector compiles, selected from the document and from
// one of its elements, before and after one element is removed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/html/html_tree.h"
#include "search/html/tree_walk.h"
#include "search/selectors/selector.h"

namespace {

void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

bool is_under(const HtmlNode& node, const HtmlNode& root) {
    for (const HtmlNode* up = node.parent; up != nullptr; up = up->parent)
        if (up == &root) return true;
    return false;
}

HtmlNode& top_of(HtmlNode& node) {
    HtmlNode* top = &node;
    while (top->parent != nullptr) top = top->parent;
    return *top;
}

// The index-th element of the tree in document order, or the document.
HtmlNode& pick_element(HtmlNode& document, std::size_t index) {
    HtmlNode* picked = &document;
    for (HtmlNode* at = next_element_below(document, document); at != nullptr && index > 0;
         at = next_element_below(*at, document), --index)
        picked = at;
    return *picked;
}

void check_selection(const Selector& selector, HtmlNode& scope, bool may_read_whole_tree) {
    const std::vector<HtmlNode*> found = selector.select(scope);
    HtmlNode& top = top_of(scope);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const HtmlNode& node = *found[i];
        if (i > 0) require(found[i - 1]->order < node.order, "document order, each once");
        require(&node == &scope || node.kind == HtmlNodeKind::element, "matches are elements");
        require(&node == &scope || is_under(node, scope) ||
                    (may_read_whole_tree && is_under(node, top)),
                "matches lie under the scope");
    }
    require(selector.select_first(scope) == (found.empty() ? nullptr : found.front()),
            "select_first gives the first of select");
}

void check_shown_text(const HtmlNode& node) {
    const std::string shown = text_as_shown(node);
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    require(shown.empty() || (!blank(shown.front()) && !blank(shown.back())), "shown text trimmed");
    require(shown.find("  ") == std::string::npos, "blanks made one");
    require(std::none_of(shown.begin(), shown.end(), [&](char c) { return blank(c) && c != ' '; }),
            "every blank shown as a space");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned options = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t zero = rest.find('\0');
    const std::string_view selector_text = rest.substr(0, zero);
    const std::string_view page = zero == std::string_view::npos ? "" : rest.substr(zero + 1);

    auto parsed = Selector::parse(selector_text);
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        require(!refusal->empty() && refusal->find('\n') == std::string::npos,
                "a refusal is one line");
        return 0;
    }
    const Selector& selector = std::get<Selector>(parsed);
    // A selector that starts with :root may read the whole tree; one that
    // does not name :root anywhere may not.
    std::string lowered(selector_text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    const bool names_root =
        lowered.find("root") != std::string::npos || lowered.find('\\') != std::string::npos;

    HtmlTree tree = HtmlTree::parse(page);
    HtmlNode& scope = pick_element(tree.document(), options & 0x0F);
    check_selection(selector, tree.document(), names_root);
    check_selection(selector, scope, names_root);
    check_shown_text(scope);

    HtmlNode& removed = pick_element(tree.document(), options >> 4);
    if (&removed != &tree.document()) {
        remove_node(removed);
        for (const HtmlNode* node : selector.select(tree.document()))
            require(node != &removed && !is_under(*node, removed), "removed nodes are not found");
        check_selection(selector, tree.document(), names_root);
    }
    return 0;
}
