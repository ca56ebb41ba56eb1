// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The proxy variables read once, and the proxy a transfer is given from
// them, as curl would take it from the environment.

#include "web/proxy_variables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ReadCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> set;
    ProxyVariables expected;
};

TEST(ProxyVariablesTest, EachIsReadInLowerCaseFirstAndHttpProxyNeverInCapitals) {
    const char* const all_names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                     "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
    const ReadCase cases[] = {
        {"none", {}, {}},
        {"HTTP_PROXY is not taken", {{"HTTP_PROXY", "h:1"}}, {}},
        {"capitals",
         {{"HTTPS_PROXY", "s:2"}, {"ALL_PROXY", "socks5h://a:3"}, {"NO_PROXY", "n.example"}},
         {.http = "", .https = "s:2", .all = "socks5h://a:3", .no_proxy = "n.example"}},
        {"lower case before capitals",
         {{"http_proxy", "h:1"},
          {"https_proxy", "s:2"},
          {"HTTPS_PROXY", "S:9"},
          {"all_proxy", "a:3"},
          {"ALL_PROXY", "A:9"},
          {"no_proxy", "n"},
          {"NO_PROXY", "N"}},
         {.http = "h:1", .https = "s:2", .all = "a:3", .no_proxy = "n"}},
        {"an empty lower-case one is as unset",
         {{"https_proxy", ""}, {"HTTPS_PROXY", "S:2"}},
         {.http = "", .https = "S:2", .all = "", .no_proxy = ""}},
    };
    for (const ReadCase& test : cases) {
        SCOPED_TRACE(test.name);
        for (const char* name : all_names) ::unsetenv(name);
        for (const auto& [name, value] : test.set) ::setenv(name, value, 1);
        const ProxyVariables read = read_proxy_variables();
        EXPECT_EQ(read.http, test.expected.http);
        EXPECT_EQ(read.https, test.expected.https);
        EXPECT_EQ(read.all, test.expected.all);
        EXPECT_EQ(read.no_proxy, test.expected.no_proxy);
    }
    for (const char* name : all_names) ::unsetenv(name);
}

TEST(ProxyVariablesTest, TheSchemesOwnVariableComesBeforeAllProxy) {
    const ProxyVariables both{.http = "h:1", .https = "s:2", .all = "a:3", .no_proxy = "n"};
    const ProxyVariables all_only{.http = "", .https = "", .all = "a:3", .no_proxy = ""};
    const struct {
        const char* name;
        const ProxyVariables& variables;
        const char* url;
        const char* proxy;
    } cases[] = {
        {"http", both, "http://x/", "h:1"},
        {"https", both, "https://x/", "s:2"},
        {"scheme in capitals", both, "HTTPS://x/", "s:2"},
        {"http, only all_proxy", all_only, "http://x/", "a:3"},
        {"https, only all_proxy", all_only, "https://x/", "a:3"},
        {"another scheme", both, "ftp://x/", "a:3"},
        {"a scheme that begins like http", both, "httpx://x/", "a:3"},
        {"no proxy at all", ProxyVariables{}, "http://x/", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const ProxyChoice choice = proxy_for(test.variables, test.url);
        EXPECT_EQ(choice.proxy, test.proxy);
        EXPECT_EQ(choice.no_proxy, test.variables.no_proxy);
    }
}

}  // namespace
