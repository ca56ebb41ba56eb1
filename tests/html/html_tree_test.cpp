// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/html/html_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The tree below a node written out: tags with their children in
// parentheses, text nodes as quoted text.
std::string outline(const HtmlNode& node) {
    if (node.kind == HtmlNodeKind::text) return "\"" + node.text + "\"";
    std::string out = node.kind == HtmlNodeKind::document ? "" : node.tag;
    if (node.children.empty()) return out;
    out += "(";
    for (const HtmlNode* child : node.children) {
        if (child != node.children.front()) out += ",";
        out += outline(*child);
    }
    return out + ")";
}

HtmlNode* first_element(HtmlNode& root, std::string_view tag) {
    std::vector<HtmlNode*> pending{&root};
    while (!pending.empty()) {
        HtmlNode* node = pending.back();
        pending.pop_back();
        if (node->kind == HtmlNodeKind::element && node->tag == tag) return node;
        pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
    }
    return nullptr;
}

struct TreeCase {
    const char* name;
    std::string_view page;
    std::string_view tree;
};

TEST(HtmlTree, BuildsThePageAsABrowserDoes) {
    const TreeCase cases[] = {
        {"implied html, head, body", "x", "(html(head,body(\"x\")))"},
        {"implied tbody", "<table><tr><td>a</table>",
         "(html(head,body(table(tbody(tr(td(\"a\")))))))"},
        {"unclosed cells and rows close each other", "<table><tr><td>a<td>b<tr><td>c</table>",
         "(html(head,body(table(tbody(tr(td(\"a\"),td(\"b\")),tr(td(\"c\")))))))"},
        {"misnested formatting is mended", "<b>1<i>2</b>3</i>",
         "(html(head,body(b(\"1\",i(\"2\")),i(\"3\"))))"},
        {"comments and the doctype leave no node", "<!DOCTYPE html><!-- c --><p>a<!-- d -->b",
         "(html(head,body(p(\"a\",\"b\"))))"},
        {"names in lower case, unknown ones too", "<DIV><My-Widget>w</My-Widget></DIV>",
         "(html(head,body(div(my-widget(\"w\")))))"},
        {"character references decoded", "<p>a&amp;b&nbsp;&#x4E2D;&lt;</p>",
         "(html(head,body(p(\"a&b\u00a0中<\"))))"},
        {"script text kept as it stands", "<script>if (a<b) x='&amp;'</script>",
         "(html(head(script(\"if (a<b) x='&amp;'\")),body))"},
        {"invalid UTF-8 and NUL bytes still give a tree", std::string_view("<p>\xff\0z</p>", 10),
         "(html(head,body(p(\"\xef\xbf\xbdz\"))))"},
        {"empty page", "", "(html(head,body))"},
    };
    for (const TreeCase& each : cases) {
        HtmlTree tree = HtmlTree::parse(each.page);
        EXPECT_TRUE(tree.complete()) << each.name;
        EXPECT_EQ(outline(tree.document()), each.tree) << each.name;
    }
}

TEST(HtmlTree, KeepsAttributesInTheirOrderDecoded) {
    HtmlTree tree =
        HtmlTree::parse("<a HREF='/d?a=1&amp;b=2' data-X=\"&quot;q&quot;\" href=dup title>t</a>");
    const HtmlNode* a = first_element(tree.document(), "a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->attributes.size(), 3U);  // the second href is dropped, as browsers do
    EXPECT_EQ(a->attributes[0].name, "href");
    EXPECT_EQ(a->attributes[0].value, "/d?a=1&b=2");
    EXPECT_EQ(a->attributes[1].name, "data-x");
    EXPECT_EQ(a->attributes[1].value, "\"q\"");
    EXPECT_EQ(a->attributes[2].name, "title");
    EXPECT_EQ(a->attributes[2].value, "");

    ASSERT_NE(attribute(*a, "Data-X"), nullptr);
    EXPECT_EQ(*attribute(*a, "Data-X"), "\"q\"");
    EXPECT_NE(attribute(*a, "title"), nullptr);
    EXPECT_EQ(attribute(*a, "rel"), nullptr);
}

TEST(HtmlTree, NumbersNodesInDocumentOrderAndAmongSiblings) {
    HtmlTree tree = HtmlTree::parse("<ul><li>a</li>text<b>b</b><li>c</li><li>d</li></ul>");
    const HtmlNode* ul = first_element(tree.document(), "ul");
    ASSERT_NE(ul, nullptr);
    ASSERT_EQ(ul->element_children.size(), 4U);

    struct Place {
        std::string_view tag;
        std::size_t element_index, type_index, type_index_from_end;
    };
    const Place expected[] = {{"li", 0, 0, 2}, {"b", 1, 0, 0}, {"li", 2, 1, 1}, {"li", 3, 2, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const HtmlNode& child = *ul->element_children[i];
        EXPECT_EQ(child.tag, expected[i].tag);
        EXPECT_EQ(child.element_index, expected[i].element_index) << i;
        EXPECT_EQ(child.type_index, expected[i].type_index) << i;
        EXPECT_EQ(child.type_index_from_end, expected[i].type_index_from_end) << i;
        EXPECT_EQ(ul->children[child.child_index], &child);
        EXPECT_GT(child.order, ul->order);
        if (i > 0) {
            EXPECT_GT(child.order, ul->element_children[i - 1]->order);
        }
    }
}

TEST(HtmlTree, TextIsAllTheTextBelow) {
    HtmlTree tree = HtmlTree::parse("<div> A <b>bold <i>deep</i></b>\n\tend</div>");
    const HtmlNode* div = first_element(tree.document(), "div");
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(node_text(*div), " A bold deep\n\tend");
    EXPECT_EQ(node_text(*div->children.front()), " A ");
}

TEST(HtmlTree, TextAsShownCollapsesAsciiBlanksOnly) {
    const struct {
        std::string_view text, shown;
    } cases[] = {
        {"", ""},
        {" \t\r\n\f ", ""},
        {"  a  b  ", "a b"},
        {"a\r\n\tb\fc", "a b c"},
        {"\u00a0a\u00a0\u00a0b\u00a0", "\u00a0a\u00a0\u00a0b\u00a0"},
        {" \u00a0 x", "\u00a0 x"},
        {"中 \n 文", "中 文"},
        {"\v\u3000x", "\v\u3000x"},  // neither is an ASCII blank to HTML
    };
    for (const auto& each : cases) EXPECT_EQ(shown_form(each.text), each.shown) << each.text;

    HtmlTree tree = HtmlTree::parse("<p>\n  Big&nbsp;&nbsp;Buck <b> Bunny </b>\n</p>");
    const HtmlNode* p = first_element(tree.document(), "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text_as_shown(*p), "Big\u00a0\u00a0Buck Bunny");
}

TEST(HtmlTree, RemovedNodesLeaveTextAndSiblingPlaces) {
    HtmlTree tree =
        HtmlTree::parse("<div><span>x</span><a>title</a><span>y</span><span>z</span></div>");
    HtmlNode* div = first_element(tree.document(), "div");
    ASSERT_NE(div, nullptr);
    HtmlNode* first_span = div->element_children[0];
    remove_node(*first_span);
    EXPECT_EQ(node_text(*div), "titleyz");
    EXPECT_EQ(first_span->parent, nullptr);
    EXPECT_EQ(node_text(*first_span), "x");  // still readable on its own
    ASSERT_EQ(div->element_children.size(), 3U);
    EXPECT_EQ(div->element_children[0]->tag, "a");
    EXPECT_EQ(div->element_children[0]->element_index, 0U);
    EXPECT_EQ(div->element_children[1]->type_index, 0U);
    EXPECT_EQ(div->element_children[2]->type_index_from_end, 0U);
    EXPECT_EQ(div->children[2]->child_index, 2U);

    remove_node(*first_span);  // a second time changes nothing
    EXPECT_EQ(node_text(*div), "titleyz");
}

TEST(HtmlTree, RemovesManySiblingsAtOnce) {
    std::string page = "<ul>";
    for (int i = 0; i < 100'000; ++i) page += i % 2 == 0 ? "<li>x</li>" : "<b>y</b>";
    HtmlTree tree = HtmlTree::parse(page + "</ul>");
    HtmlNode* ul = first_element(tree.document(), "ul");
    ASSERT_NE(ul, nullptr);
    std::vector<HtmlNode*> items;
    for (HtmlNode* child : ul->element_children)
        if (child->tag == "li") items.push_back(child);
    items.push_back(items.front());  // twice, and a removed node's child: no harm
    items.push_back(items.front()->children.front());
    remove_nodes(items);
    ASSERT_EQ(ul->element_children.size(), 50'000U);
    EXPECT_EQ(ul->children.size(), 50'000U);
    EXPECT_EQ(ul->element_children.back()->element_index, 49'999U);
    EXPECT_EQ(ul->element_children.back()->type_index, 49'999U);
    EXPECT_EQ(node_text(*ul), std::string(50'000, 'y'));
}

TEST(HtmlTree, StaysPutWhenMoved) {
    HtmlTree tree = HtmlTree::parse("<p>kept</p>");
    const HtmlNode* p = first_element(tree.document(), "p");
    HtmlTree moved = std::move(tree);
    EXPECT_EQ(first_element(moved.document(), "p"), p);
    EXPECT_EQ(node_text(*p), "kept");
}

// Builds and frees the tree without recursion; run under AddressSanitizer this
// shows the stack holds, and the parser's own quadratic walk is cut short by
// the nesting bound (see nesting_bound_test.cpp).
TEST(HtmlTree, HundredThousandNestedElementsStayBounded) {
    for (const std::string_view tag : {"div", "span", "b", "table"}) {
        std::string page;
        for (int i = 0; i < 100'000; ++i) page += "<" + std::string(tag) + ">";
        page += "inner";
        HtmlTree tree = HtmlTree::parse(page);
        std::size_t deepest = 0;
        std::size_t elements = 0;
        std::vector<const HtmlNode*> pending{&tree.document()};
        while (!pending.empty()) {
            const HtmlNode* node = pending.back();
            pending.pop_back();
            deepest = std::max(deepest, node->depth);
            if (node->kind == HtmlNodeKind::element) ++elements;
            pending.insert(pending.end(), node->children.begin(), node->children.end());
        }
        EXPECT_LE(deepest, HtmlTree::most_depth) << tag;
        EXPECT_GT(elements, HtmlTree::most_depth) << tag;
        EXPECT_EQ(node_text(tree.document()), "inner") << tag;
    }
}

// Each unclosed formatting element with attributes of its own is cloned again
// for every paragraph after it: 25 KB of this asks the parser for 750 MB.
TEST(HtmlTree, MarkupThatMultipliesElementsGivesAnIncompleteTree) {
    std::string page = "<div>";
    for (int i = 0; i < 1000; ++i) page += "<b a=" + std::to_string(i) + ">";
    page += "</div>";
    for (int i = 0; i < 2000; ++i) page += "<p>x</p>";
    HtmlTree tree = HtmlTree::parse(page);
    EXPECT_FALSE(tree.complete());
    EXPECT_EQ(outline(tree.document()), "");

    // A few such elements are what old pages hold, and stay as they are.
    std::string modest = "<div><b a=1><b a=2><b a=3></div>" + std::string("<p>x</p>");
    HtmlTree kept = HtmlTree::parse(modest);
    EXPECT_TRUE(kept.complete());
    EXPECT_EQ(outline(kept.document()), "(html(head,body(div(b(b(b))),p(b(b(b(\"x\")))))))");
}

}  // namespace
