// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "search/selectors/selector.h"

namespace {

// A refusal is one line that names the part at fault.
TEST(SelectorRefusal, NamesTheConstruct) {
    const struct {
        std::string_view selector, named;
    } cases[] = {
        {"a:hover", "\":hover\" is not supported"},
        {"a:ho\\a ver", "\":ho?ver\" is not supported"},  // an escaped line feed
        {"a[ti\\d tle", "\"[ti?tle\" is not closed"},
        {"p::before", "\"::before\""},
        {":lang(en)", "\":lang()\" is not supported"},
        {"li:nth-child(foo)", "\":nth-child(\" needs an+b"},
        {"li:nth-child(2n+)", "\":nth-child(\""},
        {"li:nth-child(n of .x)", "\":nth-child(\""},
        {"a[href", "\"[href\" is not closed"},
        {"a[href='x]", "string opened with ' is not closed"},
        {"a[href%=x]", "unknown operator"},
        {"a[=x]", "\"[\" needs an attribute name"},
        {"a[href=]", "\"[href\" needs a value"},
        {"svg|a", "namespaces"},
        {"a >", "the selector ends"},
        {"a,,b", "unexpected \",\" at byte 3"},
        {"div}", "unexpected \"}\" at byte 4"},
        {"#", "\"#\" needs a name"},
        {"a.", "\".\" needs a name"},
        {":not(a", "\":not(\" is not closed"},
        {":has(a:has(b))", "\":has()\" inside \":has()\""},
        {":has(:not(:has(b)))", "\":has()\" inside \":has()\""},
        {":has(~ a b)", "\":has(~ …)\""},
        {":contains(x", "\":contains(\" is not closed"},
        {":contains(\"x)", "string opened with \" is not closed"},
        {"", "empty"},
        {" \t ", "empty"},
    };
    for (const auto& each : cases) {
        auto parsed = Selector::parse(each.selector);
        const auto* refusal = std::get_if<std::string>(&parsed);
        ASSERT_NE(refusal, nullptr) << each.selector;
        EXPECT_NE(refusal->find(each.named), std::string::npos)
            << each.selector << " gave: " << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos) << *refusal;
    }
}

}  // namespace
