// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/url_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using enum AuthorityFault;

struct UrlCase {
    const char* name;
    const char* url;
    const char* host;
    const char* host_with_port;
    std::int32_t port;
    const char* path;
    AuthorityFault fault = none;
};

// GBK: 0x81 0x40 has "@" as its trail byte, 0x81 0x41 has "A".
constexpr const char* gbk_host_url =
    "http://\x81\x40\x81\x41"
    "B.CN/p";
constexpr const char* gbk_host =
    "\x81\x40\x81\x41"
    "b.cn";

const UrlCase url_cases[] = {
    {"port and query", "http://Example.COM:8080/Path/a?q=1&b=2", "example.com", "example.com:8080",
     8080, "/Path/a?q=1&b=2"},
    {"secure default port", "https://example.com/x", "example.com", "example.com", 443, "/x"},
    {"plain default port", "http://example.com/x", "example.com", "example.com", 80, "/x"},
    {"capitals", "HTTPS://WWW.Example.Com/A/B?Q=C", "www.example.com", "www.example.com", 443,
     "/A/B?Q=C"},
    {"no slash after host", "http://example.com", "example.com", "example.com", 80, "/"},
    {"ends after port", "https://Secure.Example:8443", "secure.example", "secure.example:8443",
     8443, "/"},
    {"port without digits", "http://example.com:abc/x", "example.com", "example.com:abc", 0, "/x",
     bad_port},
    {"empty port", "http://example.com:/x", "example.com", "example.com:", 0, "/x", empty_port},
    {"no scheme", "Example.com/a/B", "example.com", "example.com", 80, "/a/B"},
    {"no scheme with port", "localhost:8080/x", "localhost", "localhost:8080", 8080, "/x"},
    {"no scheme, query names another address", "example.com/go?to=http://other.org/x",
     "example.com", "example.com", 80, "/go?to=http://other.org/x"},
    {"host letter also in scheme", "http://t/x", "t", "t", 80, "/x"},
    {"user info", "http://user:pw@host:81/p", "host", "host:81", 81, "/p"},
    {"at sign after the host", "http://host/p@q", "host", "host", 80, "/p@q"},
    {"query right after host", "http://h?q=1", "h", "h", 80, "/?q=1"},
    {"fragment right after host", "http://h#top", "h", "h", 80, "/"},
    {"query and fragment kept", "http://h/p?q=1#frag", "h", "h", 80, "/p?q=1#frag"},
    {"other scheme is plain", "ftp://files.example/p", "files.example", "files.example", 80, "/p"},
    {"gbk bytes in host", gbk_host_url, gbk_host, gbk_host, 80, "/p"},
    {"IPv6 host with port", "http://[::1]:8080/s/x/1/", "[::1]", "[::1]:8080", 8080, "/s/x/1/"},
    {"IPv6 host without port", "https://[2001:DB8::A]/p", "[2001:db8::a]", "[2001:db8::a]", 443,
     "/p"},
    {"IPv6 host, then query", "http://[::1]?q=1", "[::1]", "[::1]", 80, "/?q=1"},
    {"IPv6 host with user info", "http://u:p@[::1]:81/", "[::1]", "[::1]:81", 81, "/"},
    {"IPv6 bracket not closed", "http://[::1/p", "[::1", "[::1", 80, "/p", bracket_not_closed},
    {"text between IPv6 host and port", "http://[::1]junk:8080/x", "[::1]", "[::1]junk:8080", 8080,
     "/x", text_after_bracket},
    {"empty", "", "", "", 80, "/", no_host},
};

// A malformed address still has its parts, so that the three readings
// never fail; only no request goes out to it.
TEST(UrlParts, SplitsAddressIntoHostPortAndPath) {
    for (const UrlCase& c : url_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(url_host(c.url), Text(c.host));
        EXPECT_EQ(url_host(c.url, true), Text(c.host_with_port));
        EXPECT_EQ(url_port(c.url), c.port);
        EXPECT_EQ(url_path(c.url), Text(c.path));
        EXPECT_EQ(fault_reason(split_url(c.url).fault), fault_reason(c.fault));
    }
}

// Each address here was once fetched at an address nobody wrote: the host
// cut at a stray bracket, the port read from whatever digits came last.
TEST(UrlParts, AnAuthorityThatNeedsGuessingIsNamedMalformed) {
    const std::pair<const char*, AuthorityFault> cases[] = {
        {"http://", no_host},
        {"http:///path", no_host},
        {"http://:8080/", no_host},
        {"http://user@/", no_host},
        {"/detail/1.html", no_host},
        {"http://[::1", bracket_not_closed},
        {"http://[::1]x/", text_after_bracket},
        {"http://[::1]:8080]/", stray_bracket},
        {"http://host[1]/", stray_bracket},
        {"http://host:[80]/", stray_bracket},
        {"http://[]:80/", not_ipv6},
        {"http://[127.0.0.1]/", not_ipv6},
        {"http://[::g]/", not_ipv6},
        {"http://[fe80::1%25eth0]:8080/", zone_id},
        {"http://ho st/", blank_in_host},
        {"http://host\x7F/", blank_in_host},
        {"http://host:/", empty_port},
        {"http://host:0/", bad_port},
        {"http://host:65536/", bad_port},
        {"http://host:123456/", bad_port},
        {"http://host:+80/", bad_port},
        {"http://host: 80/", bad_port},
        {"http://host:1:80/", bad_port},
        {"http://host:80x/", bad_port},
        {"http://host:65535/", none},
        {"http://host:08080/", none},
        {"http://u:p@[::ffff:127.0.0.1]:81?q", none},
        {"http://[2001:DB8::A]/", none},
        // GBK: 0x81 0x5B and 0x81 0x5D have brackets as their trail bytes.
        {"http://\x81\x5B\x81\x5D.cn/", none},
        {"http://a\x81/x:80/", broken_character},
        {"http://a\x81", broken_character},
        {"http://u\x81:pw@host/", broken_character},
        {"http://a\x81\x7F/", broken_character},
        {"ftp://host:99999/", bad_port},
        {"http://host/a b", none},
    };
    for (const auto& [url, fault] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(fault_reason(split_url(url).fault), fault_reason(fault));
    }
}

TEST(UrlParts, UserAndPasswordComeFromTheUserInfo) {
    struct Case {
        const char* url;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"http://user:pw@host/p", "user", "pw"},
        {"https://User@host/", "User", ""},
        {"http://us:p:w@host/", "us", "p:w"},
        {"http://a@b:c@host:81/", "a@b", "c"},
        {"http://host/p?mail=a:b@c", "", ""},
        {gbk_host_url, "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const UrlParts parts = split_url(c.url);
        EXPECT_EQ(parts.user, Text(c.user));
        EXPECT_EQ(parts.password, Text(c.password));
    }
}

TEST(UrlParts, SecureAddressIsHttpsInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"https://x/", true}, {"HtTpS://x/", true}, {"http://x/", false},
        {"ftp://x/", false},  {"http", false},      {"", false},
    };
    for (const auto& [url, secure] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(is_secure_address(url), secure);
        EXPECT_EQ(split_url(url).secure, secure);
    }
}

}  // namespace
