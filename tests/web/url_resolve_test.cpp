// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/url_resolve.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>

namespace {

using Case = std::pair<const char*, const char*>;

constexpr const char* rfc_base = "http://a/b/c/d;p?q";

// RFC 3986 section 5.4.1, every example.
const Case normal_examples[] = {
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
};

// RFC 3986 section 5.4.2, every example, in the strict reading.
const Case abnormal_examples[] = {
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

TEST(UrlResolve, FollowsTheExamplesOfTheStandard) {
    for (const auto& examples :
         {std::span<const Case>(normal_examples), std::span<const Case>(abnormal_examples)}) {
        for (const auto& [reference, expected] : examples) {
            SCOPED_TRACE(reference);
            EXPECT_EQ(resolve_reference(rfc_base, reference), Text(expected));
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
