// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "search/html/html_tree.h"
#include "search/selectors/selector.h"
#include "tests/selectors/selection.h"

namespace {

// A pager and a result table without a tbody, as sites serve them.
constexpr std::string_view page = R"(<!DOCTYPE html>
<html><head><title>T</title></head><body>
<div id=top class="pager main">
  <a id=p1 href="/page/1" class="page">1</a>
  <a id=p2 href="/page/2" class="page current" lang="en-US">2</a>
  <span id=s1></span>
</div>
<table id=results>
  <tr id=h><th id=th1>Name</th><th id=th2>Size</th></tr>
  <tr id=r1 class=row><td id=r1a><a id=r1t href="/t/1" title="One">First <b id=r1b>Movie</b></a></td><td id=r1s>1.5 GB</td><td id=r1m><a id=r1g href="magnet:?xt=urn:btih:AAA">m</a></td></tr>
  <tr id=r2 class="row alt"><td id=r2a><a id=r2t href="/t/2" title="Two">Second</a></td><td id=r2s>700 MB</td><td id=r2m></td></tr>
  <tr id=r3 class=row><td id=r3a><a id=r3t href="/t/3">Third</a></td><td id=r3s>2 GB</td><td id=r3m><a id=r3g href="MAGNET:?xt=urn:btih:CCC">m</a></td></tr>
</table>
<ul id=list><li id=l1>a</li><li id=l2>b</li><li id=l3>c</li><li id=l4>d</li><li id=l5>e</li></ul>
</body></html>)";

struct SelectCase {
    std::string_view selector;
    std::string_view expected;
};

// Every case runs through select() and select_first(), which must agree on
// the first match.
void check_cases(HtmlNode& scope, std::initializer_list<SelectCase> cases) {
    for (const SelectCase& each : cases) {
        const Selector selector = compiled(each.selector);
        const std::vector<HtmlNode*> found = selector.select(scope);
        EXPECT_EQ(names(found), each.expected) << each.selector;
        HtmlNode* first = selector.select_first(scope);
        EXPECT_EQ(first, found.empty() ? nullptr : found.front()) << each.selector;
    }
}

class SelectorMatch : public ::testing::Test {
  protected:
    HtmlTree tree = HtmlTree::parse(page);
};

TEST_F(SelectorMatch, TypeIdClassAndUniversal) {
    check_cases(tree.document(), {
                                     {"td", "r1a r1s r1m r2a r2s r2m r3a r3s r3m"},
                                     {"TD#r1s", "r1s"},
                                     {"#r2t", "r2t"},
                                     {".page", "p1 p2"},
                                     {".page.current", "p2"},
                                     {".PAGE", ""},
                                     {"ul > *", "l1 l2 l3 l4 l5"},
                                     {"#\\72 1s", "r1s"},
                                     {"nosuchtag", ""},
                                 });
}

TEST_F(SelectorMatch, Combinators) {
    check_cases(tree.document(), {
                                     {"table a", "r1t r1g r2t r3t r3g"},
                                     {"tr > td > a", "r1t r1g r2t r3t r3g"},
                                     {"tr>td:nth-child(2)", "r1s r2s r3s"},
                                     {"#l2 + li", "l3"},
                                     {"#l2 ~ li", "l3 l4 l5"},
                                     {"#l5 + li, #l5 ~ *", ""},
                                     {"body div ~ table tr.row td ~ td a", "r1g r3g"},
                                     {"html body table tbody tr td a b", "r1b"},
                                 });
}

TEST_F(SelectorMatch, ListsGiveDocumentOrderEachOnce) {
    check_cases(tree.document(), {
                                     {"#l3, li:first-child, #l3", "l1 l3"},
                                     {"a, td, tr td, table *",
                                      "p1 p2 tbody h th1 th2 r1 r1a r1t r1b r1s r1m r1g r2 r2a r2t "
                                      "r2s r2m r3 r3a r3t r3s r3m r3g"},
                                     {"td a, a", "p1 p2 r1t r1g r2t r3t r3g"},
                                     {":is(#l5, #l1)", "l1 l5"},
                                 });
}

TEST_F(SelectorMatch, TheImpliedTbodyIsThere) {
    check_cases(tree.document(), {
                                     {"table > tbody > tr", "h r1 r2 r3"},
                                     {"#results > tr", ""},
                                     {"table tbody tr:nth-child(2) td:nth-child(1) a", "r1t"},
                                 });
}

TEST_F(SelectorMatch, AttributeOperators) {
    check_cases(tree.document(), {
                                     {"[title]", "r1t r2t"},
                                     {"a[href='/t/2']", "r2t"},
                                     {"a[href=\"/t/2\"]", "r2t"},
                                     {"a[href=/t/2]", "r2t"},
                                     {"[class~=alt]", "r2"},
                                     {"[class~=row]", "r1 r2 r3"},
                                     {"[class~='row alt']", ""},
                                     {"[lang|=en]", "p2"},
                                     {"[lang|=en-US]", "p2"},
                                     {"[lang|=e]", ""},
                                     {"[href^=\"magnet:\"]", "r1g"},
                                     {"[href^=magnet:]", "r1g"},
                                     {"[href^='magnet:' i]", "r1g r3g"},
                                     {"[href^=''], [href$=''], [href*='']", ""},
                                     {"[href$='/2']", "p2 r2t"},
                                     {"[href*=btih]", "r1g r3g"},
                                     {"[HREF*=BTIH i]", "r1g r3g"},
                                     {"[title=one]", ""},
                                     {"[title=one i]", "r1t"},
                                 });
}

TEST_F(SelectorMatch, PlacesAmongSiblings) {
    check_cases(tree.document(), {
                                     {"li:nth-child(odd)", "l1 l3 l5"},
                                     {"li:nth-child(even)", "l2 l4"},
                                     {"li:nth-child(-n+3)", "l1 l2 l3"},
                                     {"li:nth-child(2n+3)", "l3 l5"},
                                     {"li:nth-child( 2n - 1 )", "l1 l3 l5"},
                                     {"li:nth-child(n)", "l1 l2 l3 l4 l5"},
                                     {"li:nth-child(3)", "l3"},
                                     {"li:nth-child(0), li:nth-child(-1), li:nth-child(6)", ""},
                                     {"li:nth-last-child(2)", "l4"},
                                     {"li:nth-last-child(-n+2)", "l4 l5"},
                                     {"td:nth-of-type(2)", "r1s r2s r3s"},
                                     {"#top > :nth-of-type(1)", "p1 s1"},
                                     {"#top > :nth-last-of-type(1)", "p2 s1"},
                                     {"#top > :first-of-type", "p1 s1"},
                                     {"#top > :last-of-type", "p2 s1"},
                                     {"#top > :only-of-type", "s1"},
                                     {"li:first-child", "l1"},
                                     {"li:last-child", "l5"},
                                     {"a > :only-child", "r1b"},
                                     {"body :empty", "s1 r2m"},
                                     {":root", "html"},
                                 });
}

TEST_F(SelectorMatch, NotAndHas) {
    check_cases(tree.document(), {
                                     {"tr:not(.row)", "h"},
                                     {"a:not(td a)", "p1 p2"},
                                     {"tr:not(.alt, #h)", "r1 r3"},
                                     {"td:not(:has(a))", "r1s r2s r2m r3s"},
                                     {"tr:has(a[href^=\"magnet:\"])", "r1"},
                                     {"tr:has(> td > a[href*=btih])", "r1 r3"},
                                     {"tr:has(> a)", ""},
                                     {"td:has(+ td:empty)", "r2s"},
                                     {"tr:has(+ tr td > a[href^=magnet: i])", "h r2"},
                                     {"tr:has(~ tr.alt)", "h r1"},
                                     {"div:has(a.current)", "top"},
                                     {"table:has(b)", "results"},
                                     {"tr:has(td a b, #r3g)", "r1 r3"},
                                     {"tr:has(:scope)", ""},
                                 });
}

// The whole text, over nested elements; case counts.
TEST_F(SelectorMatch, ContainsReadsTheWholeText) {
    check_cases(tree.document(), {
                                     {"td:contains(\"GB\")", "r1s r3s"},
                                     {"td:contains('First Movie')", "r1a"},
                                     {"a:contains(First Movie)", "r1t"},
                                     {"td:contains(\"gb\")", ""},
                                     {"tr:contains(Movie)", "r1"},
                                     {"tr:contains(\"\")", "h r1 r2 r3"},
                                     {"th:contains(Size) ~ th, td:contains('700')", "r2s"},
                                 });
}

TEST_F(SelectorMatch, WithinARow) {
    HtmlNode* row = element_by_id(tree.document(), "r2");
    ASSERT_NE(row, nullptr);
    check_cases(*row,
                {
                    {"td", "r2a r2s r2m"},
                    {":scope > td", "r2a r2s r2m"},
                    {":scope > td:nth-child(2)", "r2s"},
                    {":scope", "r2"},
                    {":scope.alt", "r2"},
                    {":scope.nope", ""},
                    {"tr", ""},
                    // Ancestors above the row still count, as in a browser's querySelectorAll.
                    {"table td a", "r2t"},
                    {":root div.pager a", "p1 p2"},
                    {":root", "html"},
                    {":root #r1t, a", "r1t r2t"},
                    {"a, :root #r3t", "r2t r3t"},
                    {"tr:has(a) td", "r2a r2s r2m"},
                });
}

TEST_F(SelectorMatch, RemovedNodesAreNotFound) {
    HtmlNode* bold = element_by_id(tree.document(), "r1b");
    ASSERT_NE(bold, nullptr);
    remove_node(*bold);
    check_cases(tree.document(), {
                                     {"a:contains(Movie), b", ""},
                                     {"a:contains(First)", "r1t"},
                                     {"a:empty", ""},
                                 });
    HtmlNode* row = element_by_id(tree.document(), "r1");
    ASSERT_NE(row, nullptr);
    remove_node(*row);
    check_cases(tree.document(), {
                                     {"tr", "h r2 r3"},
                                     {"tr:nth-child(2)", "r2"},
                                     {"a", "p1 p2 r2t r3t r3g"},
                                 });
}

}  // namespace
