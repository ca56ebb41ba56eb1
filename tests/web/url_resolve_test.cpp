// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/url_resolve.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>

#include "tests/support/rfc3986_examples.h"

namespace {

TEST(UrlResolve, FollowsTheExamplesOfTheStandard) {
    using rfc3986::Example;
    for (const auto& examples : {std::span<const Example>(rfc3986::normal_examples),
                                 std::span<const Example>(rfc3986::abnormal_examples)}) {
        for (const auto& [reference, expected] : examples) {
            SCOPED_TRACE(reference);
            EXPECT_EQ(resolve_reference(Text(rfc3986::base), Text(reference)), Text(expected));
        }
    }
}

// The hrefs that index sites write, against a result page's address; the
// page's own credentials go with an href of the same site and no other.
TEST(UrlResolve, HrefsOfAResultPageBecomeWholeAddresses) {
    struct Case {
        const char* page;
        const char* href;
        const char* whole;
    };
    const Case cases[] = {
        {"http://h:8080/s/x/1/", "/d/1-2.html", "http://h:8080/d/1-2.html"},
        {"http://h:8080/s/x/1/", "../d/1-3.html", "http://h:8080/s/x/d/1-3.html"},
        {"http://h:8080/s/x/1/", "../../../../d/1.html", "http://h:8080/d/1.html"},
        {"https://h/s/x/1/", "//other:81/d/1-4.html", "https://other:81/d/1-4.html"},
        {"http://h/s/x/1/", "d?id=1#top", "http://h/s/x/1/d?id=1#top"},
        {"http://u:pw@h/s/x/1/", "/d/1.html", "http://u:pw@h/d/1.html"},
        {"http://u:pw@h/s/x/1/", "//other/d/1.html", "http://other/d/1.html"},
        {"http://[::1]:81/s/", "d.html", "http://[::1]:81/s/d.html"},
        {"http://h/", "magnet:?xt=urn:btih:AB&dn=x", "magnet:?xt=urn:btih:AB&dn=x"},
        // Whole already: byte for byte, dot segments and capitals too.
        {"http://h/", "HTTP://Other/a/../b/./c", "HTTP://Other/a/../b/./c"},
        {"http://h/", "ftp://files/x", "ftp://files/x"},
        // As a browser reads an href: blanks at the ends go, line breaks
        // inside go, other blanks inside are escaped.
        {"http://h/s/", " \t/d/a b.html\n", "http://h/d/a%20b.html"},
        {"http://h/s/", "/d/\r\n1.html", "http://h/d/1.html"},
        // GBK bytes steer nothing: 0x81 0x2F is no GBK character, yet only
        // ASCII bytes below 0x40 steer, and no trail byte is one.
        {"http://h/s/", "\xB9\xA6\xB7\xF2/1.html", "http://h/s/\xB9\xA6\xB7\xF2/1.html"},
        {"http://h/s/", "", "http://h/s/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(whole_address(c.page, c.href), Text(c.whole));
    }
}

}  // namespace
