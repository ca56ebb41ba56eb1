// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/html_tree.h"

#include <gumbo.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <optional>
#include <utility>

#include "search/html/ascii.h"
#include "search/html/nesting_bound.h"
#include "search/html/parser_arena.h"
#include "search/html/sibling_places.h"

namespace {

// Deeper than this, the parser's own cost grows with the square of the
// nesting (see nesting_bound.h); twice our own tree's bound keeps every page
// a browser would show as it is.
constexpr std::size_t most_parser_depth = 2 * HtmlTree::most_depth;

// What the parser may allocate for a page: about three times what pages
// need, and far less than what a page built to multiply its elements asks.
constexpr std::size_t parser_budget = std::size_t{32} << 20;
constexpr std::size_t parser_budget_per_byte = 48;

GumboOptions parser_options(ParserArena& arena) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParserArena::allocate_in;
    options.deallocator = &ParserArena::free_in;
    options.userdata = &arena;
    // Nothing reads the parse errors; a broken page would otherwise keep one
    // record per error.
    options.max_errors = 0;
    return options;
}

// A name the parser does not know stays only in the source text of its tag.
std::string unknown_tag_name(const GumboElement& element) {
    GumboStringPiece piece = element.original_tag;
    if (piece.data == nullptr || piece.length == 0) return {};
    gumbo_tag_from_original_text(&piece);
    std::string_view name(piece.data, piece.length);
    const std::size_t end = name.find_first_of(" \t\n\r\f/>");
    return ascii::lowered(name.substr(0, end));
}

std::string tag_name(const GumboElement& element) {
    if (element.tag == GUMBO_TAG_UNKNOWN) return unknown_tag_name(element);
    return gumbo_normalized_tagname(element.tag);
}

}  // namespace

// Copies the parser's tree in document order with a stack of its own, so that
// no nesting reaches the call stack.
class HtmlTreeBuilder {
  public:
    explicit HtmlTreeBuilder(HtmlTree& tree) : tree_(tree) {}

    void copy(const GumboNode& document) {
        HtmlNode& root = tree_.nodes_.add();
        root.kind = HtmlNodeKind::document;
        push_children(document.v.document.children, root);
        while (!pending_.empty()) {
            const auto [source, parent] = pending_.back();
            pending_.pop_back();
            copy_node(*source, *parent);
        }
        tree_.nodes_.for_each([](HtmlNode& node) { number_children(node); });
    }

  private:
    void push_children(const GumboVector& children, HtmlNode& parent) {
        for (unsigned i = children.length; i > 0; --i)
            pending_.emplace_back(static_cast<const GumboNode*>(children.data[i - 1]), &parent);
    }

    void copy_node(const GumboNode& source, HtmlNode& parent) {
        switch (source.type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                copy_element(source.v.element, parent);
                return;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE: {
                HtmlNode& node = append(parent);
                node.kind = HtmlNodeKind::text;
                node.text = source.v.text.text;
                return;
            }
            case GUMBO_NODE_DOCUMENT:
            case GUMBO_NODE_COMMENT:
                return;
        }
    }

    void copy_element(const GumboElement& element, HtmlNode& parent) {
        HtmlNode& node = append(parent);
        node.kind = HtmlNodeKind::element;
        node.tag = tag_name(element);
        node.tag_id = html_tag_id(node.tag);
        node.attributes.reserve(element.attributes.length);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* each = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            node.attributes.push_back({ascii::lowered(each->name), each->value});
        }
        node.children.reserve(element.children.length);
        push_children(element.children, node);
    }

    HtmlNode& append(HtmlNode& wanted_parent) {
        HtmlNode* parent = &wanted_parent;
        while (parent->depth >= HtmlTree::most_depth) parent = parent->parent;
        HtmlNode& node = tree_.nodes_.add();
        node.order = tree_.nodes_.size() - 1;
        node.parent = parent;
        node.depth = parent->depth + 1;
        parent->children.push_back(&node);
        return node;
    }

    HtmlTree& tree_;
    std::vector<std::pair<const GumboNode*, HtmlNode*>> pending_;
};

HtmlTree HtmlTree::parse(std::string_view utf8) {
    const std::optional<std::string> bounded = bound_nesting(utf8, most_parser_depth);
    const std::string_view page = bounded ? std::string_view(*bounded) : utf8;
    HtmlTree tree;
    // The parser's tree lives in the arena and goes with it, unwalked. The
    // arena is on the heap: what the parse changes must not be a local of
    // this function, whose values a jump back leaves unknown.
    std::jmp_buf escape;
    const auto arena =
        std::make_unique<ParserArena>(parser_budget + parser_budget_per_byte * page.size(), escape);
    const GumboOptions options = parser_options(*arena);
    GumboOutput* volatile output = nullptr;
    // NOLINTNEXTLINE(cert-err52-cpp): see ParserArena.
    if (setjmp(escape) == 0) output = gumbo_parse_with_options(&options, page.data(), page.size());
    if (output == nullptr) {
        tree.nodes_.add().kind = HtmlNodeKind::document;
        tree.complete_ = false;
        return tree;
    }
    HtmlTreeBuilder(tree).copy(*output->document);
    return tree;
}

HtmlNode& HtmlNodeStore::add() {
    if (room_ == 0) {
        const std::size_t size = chunk_size(chunks_.size());
        chunks_.push_back(std::make_unique<HtmlNode[]>(size));
        room_ = size;
    }
    HtmlNode& node = chunks_.back()[chunk_size(chunks_.size() - 1) - room_];
    --room_;
    ++size_;
    return node;
}

int html_tag_id(std::string_view lower_name) {
    return static_cast<int>(
        gumbo_tagn_enum(lower_name.data(), static_cast<unsigned>(lower_name.size())));
}

int unknown_tag_id() { return static_cast<int>(GUMBO_TAG_UNKNOWN); }
