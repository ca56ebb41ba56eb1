// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/browser_check.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserCheckTest, TheChallengeIsToldFromAnErrorPage) {
    struct Case {
        const char* name;
        long status;
        const char* headers;
        const char* body;
        bool check;
    };
    const Case cases[] = {
        {"header", 403, "HTTP/1.1 403 Forbidden\r\ncf-mitigated: challenge\r\n", "", true},
        {"header, any case", 503, "HTTP/1.1 503\r\nCF-Mitigated: Challenge\r\n", "", true},
        {"page", 503, "HTTP/1.1 503\r\n", "<html><head><title>Just a moment...</title>", true},
        {"a plain 403", 403, "HTTP/1.1 403\r\n", "<title>Forbidden</title>", false},
        {"a page that mentions it", 200, "HTTP/1.1 200\r\ncf-mitigated: challenge\r\n", "", false},
        {"the name inside another header", 403,
         "HTTP/1.1 403\r\nx-note: cf-mitigated challenge\r\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_browser_check(c.status, c.headers, c.body), c.check);
    }
}

}  // namespace
