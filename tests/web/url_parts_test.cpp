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
    std::int32_t port;
    const char* path;
    AuthorityFault fault = none;
};

// GBK: 0x81 0x40 has "@" as its trail byte, 0x81 0x41 has "A".
constexpr const char* gbk_host_url =
    "http://\x81\x40\x81\x41"
    "B.CN/p";
// Its host in IDNA form: "丂丄b.cn".
constexpr const char* gbk_host = "xn--b-3n6ag.cn";

const UrlCase url_cases[] = {
    {"port and query", "http://Example.COM:8080/Path/a?q=1&b=2", "example.com", 8080,
     "/Path/a?q=1&b=2"},
    {"secure default port", "https://example.com/x", "example.com", 443, "/x"},
    {"plain default port", "http://example.com/x", "example.com", 80, "/x"},
    {"capitals", "HTTPS://WWW.Example.Com/A/B?Q=C", "www.example.com", 443, "/A/B?Q=C"},
    {"no slash after host", "http://example.com", "example.com", 80, "/"},
    {"ends after port", "https://Secure.Example:8443", "secure.example", 8443, "/"},
    {"port without digits", "http://example.com:abc/x", "example.com", 0, "/x", bad_port},
    {"empty port", "http://example.com:/x", "example.com", 0, "/x", empty_port},
    {"no scheme", "Example.com/a/B", "example.com", 80, "/a/B"},
    {"no scheme with port", "localhost:8080/x", "localhost", 8080, "/x"},
    {"no scheme, query names another address", "example.com/go?to=http://other.org/x",
     "example.com", 80, "/go?to=http://other.org/x"},
    {"host letter also in scheme", "http://t/x", "t", 80, "/x"},
    {"user info", "http://user:pw@host:81/p", "host", 81, "/p"},
    {"at sign after the host", "http://host/p@q", "host", 80, "/p@q"},
    {"query right after host", "http://h?q=1", "h", 80, "/?q=1"},
    {"fragment right after host", "http://h#top", "h", 80, "/"},
    {"query and fragment kept", "http://h/p?q=1#frag", "h", 80, "/p?q=1#frag"},
    {"other scheme", "ftp://files.example/p", "files.example", 80, "/p", other_scheme},
    {"no scheme, https in the host", "https.example.com/x", "https.example.com", 80, "/x"},
    {"no scheme, https: and no slashes", "https:x/y", "https", 0, "/y", bad_port},
    {"gbk bytes in host", gbk_host_url, gbk_host, 80, "/p"},
    {"IPv6 host with port", "http://[::1]:8080/s/x/1/", "[::1]", 8080, "/s/x/1/"},
    {"IPv6 host without port", "https://[2001:DB8::A]/p", "[2001:db8::a]", 443, "/p"},
    {"IPv6 host, then query", "http://[::1]?q=1", "[::1]", 80, "/?q=1"},
    {"IPv6 host with user info", "http://u:p@[::1]:81/", "[::1]", 81, "/"},
    {"IPv6 bracket not closed", "http://[::1/p", "[::1", 80, "/p", bracket_not_closed},
    {"text between IPv6 host and port", "http://[::1]junk:8080/x", "[::1]", 8080, "/x",
     text_after_bracket},
    {"empty", "", "", 80, "/", no_host},
};

// A malformed address still has its parts; only no request goes out to it.
TEST(UrlParts, SplitsAddressIntoHostPortAndPath) {
    for (const UrlCase& c : url_cases) {
        SCOPED_TRACE(c.name);
        const UrlParts parts = split_url(c.url);
        EXPECT_EQ(parts.host, Text(c.host));
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.path, Text(c.path));
        EXPECT_EQ(fault_reason(parts.fault), fault_reason(c.fault));
    }
}

// A host beyond ASCII is reached by its IDNA form, read in the encoding it
// is written in: the same name in GBK and in UTF-8 names the same host, and
// a name that has no such form is refused for that reason.
TEST(UrlParts, HostBeyondAsciiIsReachedByItsIdnaForm) {
    struct Case {
        const char* url;
        AddressCode code;
        const char* host;
        AuthorityFault fault;
    };
    const Case cases[] = {
        {"http://例.com/x", AddressCode::utf8, "xn--fsq.com", none},
        {"http://例子.com/x", AddressCode::utf8, "xn--fsqu00a.com", none},
        {"http://\xC0\xFD.com/x", AddressCode::gbk, "xn--fsq.com", none},
        {"https://U:P@Bücher.Example:8443/", AddressCode::utf8, "xn--bcher-kva.example", none},
        // A full-width solidus maps to "/": it must not move the host.
        {"http://a／b.com/", AddressCode::utf8, "", bad_international_host},
        {"http://a\xE4\xBE.com/", AddressCode::utf8, "", bad_international_host},
        {"http://\xE4\xBE\x8B.com/", AddressCode::gbk, "", broken_character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const UrlParts parts = split_url(c.url, c.code);
        EXPECT_EQ(fault_reason(parts.fault), fault_reason(c.fault));
        if (c.fault == none) {
            EXPECT_EQ(parts.host, Text(c.host));
        }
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
        {"http://ho st/", blank_or_control},
        {"http://host\x7F/", blank_or_control},
        {"http://host/a b", blank_or_control},
        {"http://host/a\tb", blank_or_control},
        {" http://host/", blank_or_control},
        {"ftp://host/", other_scheme},
        {"javascript://x", other_scheme},
        {"HTTP://host/", none},
        {"http://host:/", empty_port},
        {"http://host:0/", bad_port},
        {"http://host:65536/", bad_port},
        {"http://host:123456/", bad_port},
        {"http://host:+80/", bad_port},
        {"http://host: 80/", blank_or_control},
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
        {"http://a\x81\xFF/", broken_character},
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

// Only the scheme "https" is secure: an address without a scheme is plain
// http, whatever its first letters spell.
TEST(UrlParts, SecureAddressIsHttpsInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"https://x/", true},           {"HtTpS://x/", true}, {"http://x/", false},
        {"https.example.com/x", false}, {"httpsx/", false},   {"", false},
    };
    for (const auto& [url, secure] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(split_url(url).secure, secure);
    }
}

// Every place that names an address shows it with the password masked; a
// Referer carries no user information at all. A GBK character whose trail
// byte is "@" is no end of user information.
TEST(UrlParts, PasswordsAreMaskedWhereAnAddressIsShown) {
    struct Case {
        const char* url;
        const char* shown;
        const char* without_user_info;
    };
    const Case cases[] = {
        {"http://user:secret@host/p", "http://user:****@host/p", "http://host/p"},
        {"https://user@host:81/", "https://user@host:81/", "https://host:81/"},
        {"http://a@b:c:d@host/", "http://a@b:****@host/", "http://host/"},
        {"https://a:b@c@host:8080/bt", "https://a:****@host:8080/bt", "https://host:8080/bt"},
        {"user:secret@host/x", "user:****@host/x", "host/x"},
        {"http://:secret@host", "http://:****@host", "http://host"},
        {"http://host/p?u=a:b@c", "http://host/p?u=a:b@c", "http://host/p?u=a:b@c"},
        {"http://u:\x81\x40x@h/", "http://u:****@h/", "http://h/"},
        {"http://h\x81\x40:x/", "http://h\x81\x40:x/", "http://h\x81\x40:x/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(shown_address(c.url), Text(c.shown));
        EXPECT_EQ(without_user_info(c.url), Text(c.without_user_info));
    }
}

}  // namespace
