// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A page as a browser builds it (HTML5 tree construction: implied html, head,
// body and tbody, misnested tags mended), held in nodes of our own so that
// nothing past parse() sees the parser's structures. Texts are UTF-8 with
// character references decoded.

enum class HtmlNodeKind { document, element, text };

struct HtmlAttribute {
    std::string name;  // ASCII lower case
    std::string value;
};

struct HtmlNode {
    HtmlNodeKind kind = HtmlNodeKind::element;
    // Elements: the name in ASCII lower case, and html_tag_id() of it.
    std::string tag;
    int tag_id = 0;
    std::vector<HtmlAttribute> attributes;  // in the order the page writes them
    std::string text;                       // text nodes only
    HtmlNode* parent = nullptr;
    std::vector<HtmlNode*> children;
    // The element children alone, which the structural pseudo-classes count.
    std::vector<HtmlNode*> element_children;
    // Position in the document, from 0 at the document node; removal leaves
    // the others' positions ordered as they were.
    std::size_t order = 0;
    // Places among the parent's children, kept current by remove_node():
    // child_index in children; element_index in element_children; type_index
    // and type_index_from_end among the element siblings of the same tag.
    std::size_t child_index = 0;
    std::size_t element_index = 0;
    std::size_t type_index = 0;
    std::size_t type_index_from_end = 0;
    std::size_t depth = 0;  // 0 for the document node
};

// The nodes of one tree, in blocks that never move: a node's address holds
// while the tree grows and when it moves, and freeing them takes no recursion.
class HtmlNodeStore {
  public:
    [[nodiscard]] HtmlNode& add();
    [[nodiscard]] HtmlNode& front() { return chunks_.front()[0]; }
    [[nodiscard]] const HtmlNode& front() const { return chunks_.front()[0]; }
    [[nodiscard]] std::size_t size() const { return size_; }
    // Calls `visit` with every node in the order they were added.
    template <typename Visit>
    void for_each(Visit visit) {
        std::size_t left = size_;
        for (std::size_t chunk = 0; chunk < chunks_.size() && left > 0; ++chunk) {
            const std::size_t count = std::min(chunk_size(chunk), left);
            for (std::size_t i = 0; i < count; ++i) visit(chunks_[chunk][i]);
            left -= count;
        }
    }

  private:
    // Chunks grow from a few nodes for a fragment to thousands for a page.
    [[nodiscard]] static std::size_t chunk_size(std::size_t chunk) {
        return std::min(std::size_t{64} << std::min<std::size_t>(chunk, 6), std::size_t{4096});
    }

    std::vector<std::unique_ptr<HtmlNode[]>> chunks_;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
};

class HtmlTree {
  public:
    // Elements nested deeper than this hang from their ancestor at this depth
    // instead, as browsers do, so that every walk up the tree is short.
    static constexpr std::size_t most_depth = 512;

    // Never fails: any bytes give a tree (invalid UTF-8 reads as U+FFFD).
    // A page that makes the parser allocate beyond its budget (markup built
    // to multiply elements) gives an empty document that is not complete().
    [[nodiscard]] static HtmlTree parse(std::string_view utf8);
    [[nodiscard]] bool complete() const { return complete_; }

    HtmlTree(HtmlTree&&) noexcept = default;
    HtmlTree& operator=(HtmlTree&&) noexcept = default;
    HtmlTree(const HtmlTree&) = delete;
    HtmlTree& operator=(const HtmlTree&) = delete;
    ~HtmlTree() = default;

    [[nodiscard]] HtmlNode& document() { return nodes_.front(); }
    [[nodiscard]] const HtmlNode& document() const { return nodes_.front(); }
    // Every node ever built, removed ones included, in document order.
    [[nodiscard]] std::size_t node_count() const { return nodes_.size(); }

  private:
    HtmlTree() = default;
    friend class HtmlTreeBuilder;

    HtmlNodeStore nodes_;
    bool complete_ = true;
};

// The number for an ASCII lower-case tag name: equal names give equal numbers,
// and names the HTML standard lists get numbers of their own; any other name
// gets unknown_tag_id, and then only the names themselves tell it apart.
[[nodiscard]] int html_tag_id(std::string_view lower_name);
[[nodiscard]] int unknown_tag_id();

// All the text below the node, in document order (the DOM's textContent).
[[nodiscard]] std::string node_text(const HtmlNode& node);

// The text as a browser shows it in a title: each run of ASCII blanks (space,
// tab, CR, LF, FF) made one space and both ends trimmed. A no-break space is
// not a blank and stays.
[[nodiscard]] std::string text_as_shown(const HtmlNode& node);
[[nodiscard]] std::string shown_form(std::string_view text);

// The attribute's value, or nullptr when the element has none of that name
// (ASCII case ignored).
[[nodiscard]] const std::string* attribute(const HtmlNode& node, std::string_view name);

// Takes the node and everything below it out of the tree: later selects and
// texts no longer see it. The node itself stays valid until the tree goes.
void remove_node(HtmlNode& node);
// The same for many nodes at once, as a definition's `remove` selects them:
// each parent's children are renumbered once, not once per removed child, so
// that taking out a hundred thousand siblings costs what reading them does.
void remove_nodes(std::span<HtmlNode* const> nodes);
