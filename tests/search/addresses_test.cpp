// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/addresses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/shown_text.h"

namespace {

using addresses::GivenAddresses;
using addresses::Origin;

struct WebAddressCase {
    const char* value;
    bool accepted;
};

TEST(Addresses, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    const WebAddressCase cases[] = {
        {"http://127.0.0.1:8080", true},
        {"https://mirror.example/notice.html", true},
        {"HTTP://Mirror.Example", true},
        {"http://user:pw@host:81/p?q=1#f", true},
        {"http://[::1]:8080/", true},
        {"http://[::1]", true},
        {"https://[2001:db8::a]/notice.html", true},
        {"http://u@[::ffff:127.0.0.1]:81?q", true},
        {"http://host:65535", true},
        {"http://host?q", true},
        {"http://例.com/搜", true},
        {"ftp://mirror.example", false},
        {"mirror.example:8080", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http:///path", false},
        {"http://:8080", false},
        {"http://user@", false},
        {"http://[]:80", false},
        {"http://[::1", false},
        {"http://host:", false},
        {"http://host:0", false},
        {"http://host:65536", false},
        {"http://host:80x", false},
        {"http://host:123456", false},
        {"http://ho st", false},
        {"http://host/a b", false},
        {"http://host/\n", false},
        {"http://host\x7F", false},
        {" http://host", false},
        {"", false},
    };
    for (const WebAddressCase& c : cases) {
        EXPECT_EQ(addresses::is_web_address(c.value), c.accepted) << shown_text::quoted(c.value);
    }
}

// Every refusal names its reason, and an address typed without its scheme
// is answered with the address it would have been; the fault found is the
// one the reason words.
TEST(Addresses, ARefusalSaysWhatIsWrong) {
    using addresses::AddressFault;
    struct Case {
        const char* value;
        const char* reason;
        AddressFault fault;
    };
    const Case cases[] = {
        {"http://a:99999", ": the port is not a number from 1 to 65535", AddressFault::bad_port},
        {"http://a:0", ": the port is not a number from 1 to 65535", AddressFault::bad_port},
        {"http://[::1]:0/", ": the port is not a number from 1 to 65535", AddressFault::bad_port},
        {"http://a:80x", ": the port is not a number from 1 to 65535", AddressFault::bad_port},
        {"http://a:", ": no port follows the \":\"", AddressFault::bad_port},
        {"http://", ": it has no host", AddressFault::no_host},
        {"https://user@/p", ": it has no host", AddressFault::no_host},
        {"http://::1:8080/", ": it has no host", AddressFault::no_host},
        {"", ": it is empty", AddressFault::empty},
        {"localhost:8080",
         ": it does not begin with http:// or https://; did you mean http://localhost:8080?",
         AddressFault::no_scheme},
        {"[::1]:8080/s",
         ": it does not begin with http:// or https://; did you mean http://[::1]:8080/s?",
         AddressFault::no_scheme},
        {"localhost:99999", ": it does not begin with http:// or https://",
         AddressFault::no_scheme},
        {"http:/host", ": it does not begin with http:// or https://", AddressFault::no_scheme},
        {"ftp://mirror.example", "", AddressFault::other_scheme},
        {"http://ho st", ": it holds a blank or control byte", AddressFault::blank_or_control},
        {"http://host/\n", ": it holds a blank or control byte", AddressFault::blank_or_control},
        {"ho st", ": it holds a blank or control byte", AddressFault::blank_or_control},
        {"http://[fe80::1%25eth0]:8080/", ": an IPv6 zone id cannot be used",
         AddressFault::bad_ipv6_host},
        {"http://[::1", ": a bracket is not closed", AddressFault::bad_ipv6_host},
        {"http://[]:80", ": the host in brackets is not an IPv6 address",
         AddressFault::bad_ipv6_host},
        {"http://[::1]x/", ": only a port may follow the IPv6 host's closing bracket",
         AddressFault::bad_ipv6_host},
        {"http://[::1]junk:8080/x", ": only a port may follow the IPv6 host's closing bracket",
         AddressFault::bad_ipv6_host},
        {"http://[127.0.0.1]/", ": the host in brackets is not an IPv6 address",
         AddressFault::bad_ipv6_host},
        {"http://[::g]/", ": the host in brackets is not an IPv6 address",
         AddressFault::bad_ipv6_host},
        {"http://host[1]/", ": brackets stand only around an IPv6 host",
         AddressFault::bad_ipv6_host},
        // Values come in UTF-8, and a host beyond ASCII is read as such.
        {"http://a\x81/", ": the host is no valid international domain name",
         AddressFault::bad_international_host},
        {"http://a／b.example/", ": the host is no valid international domain name",
         AddressFault::bad_international_host},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(addresses::is_web_address(c.value)) << c.value;
        EXPECT_EQ(addresses::not_an_address(c.value),
                  shown_text::quoted(c.value) + " is not an http or https address" + c.reason);
        const addresses::AddressCheck check = addresses::check_address(c.value);
        EXPECT_EQ(check.fault, c.fault) << c.value;
        EXPECT_EQ(check.shown, shown_text::quoted(c.value));
    }
    EXPECT_EQ(addresses::check_address("localhost:8080").meant, "http://localhost:8080");
    const addresses::AddressCheck whole = addresses::check_address("http://u:secret@a.example");
    EXPECT_EQ(whole.fault, AddressFault::none);
    // A refusal never shows a password.
    EXPECT_EQ(addresses::check_address("http://u:secret@a.example:0").shown,
              shown_text::quoted("http://u:****@a.example:0"));
}

// However long the value, the refusal adds no more than its reason to it.
TEST(Addresses, ALongValueGetsNoSuggestion) {
    const std::string value = std::string(200, 'a') + ".example";
    EXPECT_EQ(addresses::not_an_address(value),
              shown_text::quoted(value) +
                  " is not an http or https address: it does not begin with http:// or https://");
}

// One place's values: search roots as one value, and notice page.
GivenAddresses given(Origin origin, std::string_view search_roots, std::string notice_page,
                     std::string file = {}) {
    return {.origin = origin,
            .file = std::move(file),
            .search_roots = addresses::split_roots(search_roots),
            .notice_page = std::move(notice_page)};
}

std::string joined(const std::vector<Text>& roots) {
    std::vector<std::string> words;
    for (const Text& root : roots) words.push_back(root.str());
    return addresses::joined_roots(words);
}

struct ChoiceCase {
    const char* name;
    std::vector<GivenAddresses> given;
    // One space between the roots.
    const char* search_roots;
    const char* notice_page;
    std::vector<std::string> refusals;
};

TEST(Addresses, TheFirstWebAddressInOrderWinsAndEveryBadOneBeforeItIsRefused) {
    const char* user = "/home/u/.config/chenglan/chenglan.conf";
    const char* system = "/etc/xdg/chenglan/chenglan.conf";
    const std::vector<ChoiceCase> cases = {
        {"nothing given: the fixed addresses",
         {},
         addresses::search_root,
         addresses::notice_page,
         {}},
        {"the command line before everything",
         {given(Origin::command_line, "http://option", "http://option/n"),
          given(Origin::environment, "http://variable", "http://variable/n"),
          given(Origin::settings_file, "http://user", "http://user/n", user),
          given(Origin::settings_file, "http://system", "http://system/n", system)},
         "http://option",
         "http://option/n",
         {}},
        {"each address on its own: the environment's root, the system file's page",
         {given(Origin::command_line, "", ""), given(Origin::environment, "http://variable", ""),
          given(Origin::settings_file, "", "", user),
          given(Origin::settings_file, "http://system", "http://system/n", system)},
         "http://variable",
         "http://system/n",
         {}},
        {"the user's file before the system's",
         {given(Origin::environment, "", ""),
          given(Origin::settings_file, "https://user", "https://user/n", user),
          given(Origin::settings_file, "http://system", "http://system/n", system)},
         "https://user",
         "https://user/n",
         {}},
        {"bad values are refused, naming their sources, and the next applies",
         {given(Origin::command_line, "", ""),
          given(Origin::environment, "ftp://variable", "variable/n"),
          given(Origin::settings_file, "user", "", user),
          given(Origin::settings_file, "http://system", "http://system/n", system)},
         "http://system",
         "http://system/n",
         {R"(chenglan: ignored CHENGLAN_SEARCH_ROOT: "ftp://variable" is not an http or https address)",
          "chenglan: ignored search-root in \"/home/u/.config/chenglan/chenglan.conf\": \"user\" "
          "is "
          "not an http or https address: it does not begin with http:// or https://; did you mean "
          "http://user?",
          "chenglan: ignored CHENGLAN_NOTICE_URL: \"variable/n\" is not an http or https "
          "address: it does not begin with http:// or https://; did you mean http://variable/n?"}},
        {"a bad value after the chosen one is not looked at",
         {given(Origin::environment, "http://variable", "http://variable/n"),
          given(Origin::settings_file, "bad", "bad", user)},
         "http://variable",
         "http://variable/n",
         {}},
        {"all bad: the fixed addresses, control bytes shown escaped",
         {given(Origin::command_line, "x\ny", ""),
          given(Origin::settings_file, "", "gopher://system", system)},
         addresses::search_root,
         addresses::notice_page,
         {R"(chenglan: ignored option --search-root: "x\x0Ay" is not an http or https address: it holds a blank or control byte)",
          "chenglan: ignored notice-url in \"/etc/xdg/chenglan/chenglan.conf\": "
          "\"gopher://system\" "
          "is not an http or https address"}},
        {"a host beyond ASCII is kept in its IDNA form, the rest escaped as it is sent",
         {given(Origin::command_line, "http://u:p@例.com:8080/搜/", "https://例子.com/n")},
         "http://u:p@xn--fsq.com:8080/%E6%90%9C",
         "https://xn--fsqu00a.com/n",
         {}},
        {"a refusal shows no password",
         {given(Origin::command_line, "ftp://u:secret@h", "http://u:secret@h:0/")},
         addresses::search_root,
         addresses::notice_page,
         {R"(chenglan: ignored option --search-root: "ftp://u:****@h" is not an http or https address)",
          R"(chenglan: ignored option --notice-url: "http://u:****@h:0/" is not an http or https address: the port is not a number from 1 to 65535)"}},
        {"slashes at the end of a search root are dropped, not of a page",
         {given(Origin::settings_file, "http://mirror:8080//", "http://mirror:8080/", user)},
         "http://mirror:8080",
         "http://mirror:8080/",
         {}},
        {"several roots of one place, in order, each once",
         {given(Origin::environment, "http://b https://a/ http://b/", ""),
          given(Origin::settings_file, "http://user", "", user)},
         "http://b https://a",
         addresses::notice_page,
         {}},
        {"a bad root among good ones is refused alone",
         {given(Origin::command_line, "", ""),
          given(Origin::settings_file, "http://one two.example https://three", "", user)},
         "http://one https://three",
         addresses::notice_page,
         {"chenglan: ignored search-root in \"/home/u/.config/chenglan/chenglan.conf\": "
          "\"two.example\" is not an http or https address: it does not begin with http:// or "
          "https://; did you mean http://two.example?"}},
        {"a place whose roots are all bad gives way to the next",
         {given(Origin::environment, "ftp://a ftp://b", ""),
          given(Origin::settings_file, "http://system http://mirror", "", system)},
         "http://system http://mirror",
         addresses::notice_page,
         {R"(chenglan: ignored CHENGLAN_SEARCH_ROOT: "ftp://a" is not an http or https address)",
          R"(chenglan: ignored CHENGLAN_SEARCH_ROOT: "ftp://b" is not an http or https address)"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const addresses::AddressesInUse in_use = addresses::choose_addresses(c.given);
        EXPECT_EQ(joined(in_use.search_roots), c.search_roots);
        EXPECT_EQ(in_use.notice_page, Text(c.notice_page));
        EXPECT_EQ(in_use.refusals, c.refusals);
    }
}

TEST(Addresses, TheEnvironmentGivesItsTwoVariablesAndEmptyIsUnset) {
    ::setenv("CHENGLAN_SEARCH_ROOT", "\thttp://variable  http://mirror ", 1);
    ::setenv("CHENGLAN_NOTICE_URL", "", 1);
    const GivenAddresses environment = addresses::from_environment();
    ::unsetenv("CHENGLAN_SEARCH_ROOT");
    ::unsetenv("CHENGLAN_NOTICE_URL");
    EXPECT_EQ(environment.origin, Origin::environment);
    EXPECT_EQ(environment.search_roots,
              (std::vector<std::string>{"http://variable", "http://mirror"}));
    EXPECT_EQ(environment.notice_page, "");
}

}  // namespace
