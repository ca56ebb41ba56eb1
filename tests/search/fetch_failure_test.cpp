// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/fetch_failure.h"

#include <gtest/gtest.h>

#include <optional>

#include "text/codepage.h"

namespace {

// Which fetched pages the workflows may use, and whom the status blames for
// the others: the address, the site, or the network.
TEST(FetchFailure, OnlyAWholeAnswerWithoutAnErrorStatusCanBeUsed) {
    using enum FetchOutcome;
    const char* const network = "获取失败，请检查网络后重试";
    struct Case {
        FetchOutcome outcome;
        long status;
        // The status to show; null for a page that can be used.
        const char* shown;
    };
    const Case cases[] = {
        {answered, 200, nullptr},
        {answered, 204, nullptr},
        {answered, 304, nullptr},
        {answered, 399, nullptr},
        {answered, 400, "获取失败，网站拒绝了请求（HTTP 400）"},
        {answered, 404, "获取失败，网站拒绝了请求（HTTP 404）"},
        {answered, 599, "获取失败，网站拒绝了请求（HTTP 599）"},
        {name_not_resolved, 0, "获取失败，找不到该网站，请检查网站地址"},
        {refused, 0, "网站没有应答，请检查地址和端口"},
        {nothing_read, 0, network},
        {nothing_read, 302, network},
        {broken_off, 200, network},
        {broken_off, 404, network},
        {called_off, 0, network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(outcome_name(c.outcome)) + " " + std::to_string(c.status));
        const std::optional<Text> expected =
            c.shown != nullptr ? std::optional<Text>(gbk(c.shown)) : std::nullopt;
        EXPECT_EQ(failure_status(c.outcome, c.status), expected);
        EXPECT_EQ(failure_status(Page{.body = Bytes(std::string("x")),
                                      .outcome = c.outcome,
                                      .status = c.status,
                                      .moved_for_good_to = {}}),
                  expected);
        EXPECT_EQ(failure_status(BytesPage{.body = {}, .outcome = c.outcome, .status = c.status}),
                  expected);
    }
}

}  // namespace
