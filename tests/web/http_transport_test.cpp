// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// TLS, redirects, proxies and the shared cookie store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "body_only_fetch.h"
#include "http_fixture.h"
#include "web/curl_session.h"
#include "web/fetch_bytes.h"
#include "web/http_request.h"
#include "web/proxy_variables.h"

namespace {

using test_site::Reply;
using test_site::Request;
using test_site::TestSite;

// Answers every request with "<name> <target>", so a body tells which site
// served it.
test_site::Handler naming(const std::string& name) {
    return [name](const Request& request) { return test_site::page(name + " " + request.target); };
}

class HttpTransportTest : public HttpTest {
  protected:
    TestSite secure{naming("secure"), true};
    TestSite other{naming("other")};
    TestSite site{[this](const Request& request) { return route(request); }};

    void SetUp() override {
        HttpTest::SetUp();
        secure.start();
        other.start();
        site.start();
    }

    Reply route(const Request& request) {
        const std::string& target = request.target;
        if (target == "/here") return test_site::redirect("/there", 301);
        if (target == "/away") return test_site::redirect(other.url("/landed"));
        if (target == "/up") return test_site::redirect(secure.url("/safe"));
        if (target.starts_with("/up-to?")) return test_site::redirect(target.substr(7));
        if (target == "/file") return test_site::redirect("file:///etc/passwd");
        if (target == "/login") {
            Reply reply = test_site::page("welcome");
            reply.headers.push_back("Set-Cookie: session=s1; Path=/");
            return reply;
        }
        if (target == "/other-login") {
            Reply reply = test_site::page("welcome");
            reply.headers.push_back("Set-Cookie: bypass=b1; Path=/");
            return reply;
        }
        return test_site::page("site " + target +
                               " cookie=" + request.header("Cookie").value_or("none"));
    }
};

TEST_F(HttpTransportTest, SecureAddressesRunOverVerifiedTls) {
    const std::string url = secure.url("/page");
    EXPECT_EQ(fetch_text(Text(url)), Text("secure /page"));
    ASSERT_EQ(secure.requests().size(), 1u);
    EXPECT_EQ(secure.requests()[0].header_text(),
              "Host: " + secure.authority() +
                  "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n" +
                  default_header_lines(url));

    // The same server without trust in its certificate: nothing is read.
    WebSettings untrusting = test_settings();
    untrusting.trusted_certificates.clear();
    init_web(untrusting);
    EXPECT_EQ(fetch_text(Text(url)), Text());
    EXPECT_EQ(secure.requests().size(), 1u);
}

TEST_F(HttpTransportTest, RedirectsAreFollowedUnlessAskedNotTo) {
    struct Case {
        std::string url;
        std::string body;
    };
    const std::vector<Case> cases = {
        {site.url("/here"), "site /there cookie=none"},
        {site.url("/away"), "other /landed"},
        {site.url("/up"), "secure /safe"},
        {site.url("/file"), ""},  // only http and https are followed
        {secure.url("/x").replace(0, 5, "HTTPS"), "secure /x"},
    };
    for (const Case& c : cases) EXPECT_EQ(fetch_text(Text(c.url)), Text(c.body)) << c.url;

    Text received_headers;
    const Bytes body = http_request(url_of(site, "/here"), 0, {}, nullptr, nullptr, nullptr,
                                    &received_headers, true);
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(received_headers.view().starts_with("HTTP/1.1 301 Moved Permanently\r\n"));
    EXPECT_NE(received_headers.view().find("\r\nLocation: /there\r\n"), std::string_view::npos);
}

TEST_F(HttpTransportTest, ASecureRequestIsNotRedirectedToAPlainAddress) {
    TestSite downgrading([this](const Request&) { return test_site::redirect(site.url("/")); },
                         true);
    downgrading.start();
    const Text url = url_of(downgrading);
    const Page page = fetch_page(url);
    EXPECT_EQ(Text(page.body), Text());
    EXPECT_EQ(page.outcome, FetchOutcome::nothing_read);
    const BytesPage notice = fetch_bytes_page(url);
    EXPECT_TRUE(notice.body.empty());
    EXPECT_EQ(notice.outcome, FetchOutcome::nothing_read);
    EXPECT_EQ(downgrading.requests().size(), 2u);
    EXPECT_TRUE(site.requests().empty());
}

TEST_F(HttpTransportTest, ReceivedHeadersAreThoseOfTheFinalResponse) {
    Text received_headers;
    static_cast<void>(
        http_request(url_of(site, "/away"), 0, {}, nullptr, nullptr, nullptr, &received_headers));
    EXPECT_EQ(received_headers,
              Text("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n"));
}

TEST_F(HttpTransportTest, APlainRequestThroughAProxyCarriesTheAbsoluteAddress) {
    TestSite proxy(naming("proxy"));
    proxy.start();
    const std::string url = other.url("/via?q=1");
    const Bytes body = http_request(Text(url), 0, {}, nullptr, nullptr, nullptr, nullptr, false,
                                    nullptr, Text(proxy.authority()));
    EXPECT_EQ(body, Bytes("proxy " + url));
    EXPECT_TRUE(other.requests().empty());
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].head,
              "GET " + url + " HTTP/1.1\r\nHost: " + other.authority() +
                  "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n" +
                  default_header_lines(url) + "\r\n\r\n");
}

TEST_F(HttpTransportTest, ASecureRequestThroughAProxyTunnelsAndKeepsItsLinesInside) {
    TestSite proxy([](const Request& request) {
        Reply reply;
        reply.reason = "Connection established";
        reply.content_length = false;
        reply.tunnel = true;
        if (request.method != "CONNECT") reply = test_site::page("not a tunnel", 400);
        return reply;
    });
    proxy.start();
    Text cookies("secret=1");
    const Bytes body = http_request(Text(secure.url("/inside")), 0, {}, &cookies, nullptr, nullptr,
                                    nullptr, false, nullptr, Text(proxy.authority()));
    EXPECT_EQ(body, Bytes(std::string("secure /inside")));
    ASSERT_EQ(proxy.requests().size(), 1u);
    const Request connect = proxy.requests()[0];
    EXPECT_EQ(connect.method + " " + connect.target, "CONNECT " + secure.authority());
    EXPECT_EQ(connect.header("Cookie"), std::nullopt);
    EXPECT_EQ(connect.header("Referer"), std::nullopt);
    ASSERT_EQ(secure.requests().size(), 1u);
    EXPECT_EQ(secure.requests()[0].header("Cookie"), std::optional<std::string>("secret=1"));
}

// A proxy that answers plain requests itself and opens the tunnels it is
// asked for.
test_site::Handler proxy_answering_and_tunnelling() {
    return [](const Request& request) {
        if (request.method != "CONNECT") return test_site::page("proxy " + request.target);
        Reply reply;
        reply.reason = "Connection established";
        reply.content_length = false;
        reply.tunnel = true;
        return reply;
    };
}

void put_proxies_in_force(const ProxyVariables& proxies) {
    WebSettings settings = *web_settings();
    settings.proxies = proxies;
    init_web(settings);
}

// Sets environment variables for one scope, read into the web settings in
// force; the test program started with every proxy variable unset, and each
// is unset again at the end.
class ScopedVariables {
  public:
    explicit ScopedVariables(std::vector<std::pair<std::string, std::string>> variables)
        : variables_(std::move(variables)) {
        for (const auto& [name, value] : variables_) ::setenv(name.c_str(), value.c_str(), 1);
        // Read as the program's entry point reads them, once, into the
        // settings that the requests run under.
        put_proxies_in_force(read_proxy_variables());
    }
    ~ScopedVariables() {
        for (const auto& [name, value] : variables_) ::unsetenv(name.c_str());
        put_proxies_in_force({});
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

struct ProxyVariablesCase {
    const char* name;
    // Variables and their values; "PROXY" stands for the loopback proxy's
    // address.
    std::vector<std::pair<std::string, std::string>> variables;
    bool plain_through_proxy;
    bool secure_through_proxy;
};

// The variables decide as curl's own reading of them does: the loopback
// proxy sees what goes through it, and a direct request reaches the site
// without it.
TEST_F(HttpTransportTest, TheStandardProxyVariablesApplyAsLibcurlReadsThem) {
    const ProxyVariablesCase cases[] = {
        {"none: direct", {}, false, false},
        {"http_proxy: plain requests", {{"http_proxy", "PROXY"}}, true, false},
        {"HTTP_PROXY in capitals is not read", {{"HTTP_PROXY", "PROXY"}}, false, false},
        {"https_proxy: secure requests", {{"https_proxy", "PROXY"}}, false, true},
        {"HTTPS_PROXY: secure requests", {{"HTTPS_PROXY", "PROXY"}}, false, true},
        {"ALL_PROXY: both", {{"ALL_PROXY", "PROXY"}}, true, true},
        {"all_proxy: both", {{"all_proxy", "PROXY"}}, true, true},
        {"NO_PROXY naming the host: direct",
         {{"http_proxy", "PROXY"}, {"HTTPS_PROXY", "PROXY"}, {"NO_PROXY", "127.0.0.1"}},
         false,
         false},
        {"no_proxy naming the host: direct",
         {{"ALL_PROXY", "PROXY"}, {"no_proxy", "localhost,127.0.0.1"}},
         false,
         false},
        {"NO_PROXY naming another host",
         {{"ALL_PROXY", "PROXY"}, {"NO_PROXY", "other.example"}},
         true,
         true},
    };
    for (const ProxyVariablesCase& test : cases) {
        SCOPED_TRACE(test.name);
        TestSite proxy(proxy_answering_and_tunnelling());
        proxy.start();
        auto variables = test.variables;
        for (auto& [name, value] : variables) {
            if (value == "PROXY") value = proxy.url("");
        }
        const ScopedVariables scope(variables);
        const std::string plain_url = other.url("/plain");
        const Text plain = fetch_text(Text(plain_url));
        const Text tls = fetch_text(url_of(secure, "/tls"));

        EXPECT_EQ(plain, Text(test.plain_through_proxy ? "proxy " + plain_url : "other /plain"));
        EXPECT_EQ(tls, Text("secure /tls"));
        std::vector<std::string> seen;
        for (const Request& request : proxy.requests()) {
            seen.push_back(request.method + " " + request.target);
        }
        std::vector<std::string> expected;
        if (test.plain_through_proxy) expected.push_back("GET " + plain_url);
        if (test.secure_through_proxy) expected.push_back("CONNECT " + secure.authority());
        EXPECT_EQ(seen, expected);
    }
}

// A thread's transfers, and the hops of one transfer, reuse its connection;
// another thread opens its own: libcurl does not support a connection cache
// that threads share, and one crashed under load.
TEST_F(HttpTransportTest, ConnectionsAreReusedOnTheirThreadAndNeverAcrossThreads) {
    EXPECT_EQ(fetch_text(Text(site.url("/a"))), Text("site /a cookie=none"));
    EXPECT_EQ(http_request(Text(site.url("/here"))), Bytes(std::string("site /there cookie=none")));
    EXPECT_EQ(site.connections(), 1u);
    std::thread([this] {
        EXPECT_EQ(fetch_text(Text(site.url("/b"))), Text("site /b cookie=none"));
    }).join();
    EXPECT_EQ(site.connections(), 2u);
    EXPECT_EQ(site.requests().size(), 4u);
}

// Proxies that tunnel, and answer a plain request for "/up" as the site
// does, so that a plain first hop through them moves on to TLS.
test_site::Handler proxy_tunnelling_and_moving(std::string secure_target) {
    return [secure_target = std::move(secure_target)](const Request& request) {
        if (request.method != "CONNECT") return test_site::redirect(secure_target);
        Reply reply;
        reply.reason = "Connection established";
        reply.content_length = false;
        reply.tunnel = true;
        return reply;
    };
}

struct HopCase {
    const char* name;
    // As in ProxyVariablesCase; the caller's own proxy when `variables` is
    // empty.
    std::vector<std::pair<std::string, std::string>> variables;
    // The host of the secure address that the plain root moves to.
    std::string secure_host;
    // What the proxy saw, with "PLAIN" for the plain root's address and
    // "SECURE" for the secure site's authority as the redirect names it.
    std::vector<std::string> proxy_saw;
    // The plain site itself saw the first request.
    bool plain_direct;
};

// A plain root that moves to https: each hop takes the proxy that its own
// scheme and host call for, and the caller's own proxy takes every hop.
TEST_F(HttpTransportTest, EachRedirectHopTakesTheProxyOfItsOwnAddress) {
    const HopCase cases[] = {
        {"https_proxy only: the secure hop tunnels",
         {{"https_proxy", "PROXY"}},
         "127.0.0.1",
         {"CONNECT SECURE"},
         true},
        {"http_proxy only: the secure hop goes direct",
         {{"http_proxy", "PROXY"}},
         "127.0.0.1",
         {"GET PLAIN"},
         false},
        {"no_proxy naming the secure hop's host",
         {{"HTTPS_PROXY", "PROXY"}, {"no_proxy", "localhost"}},
         "localhost",
         {},
         true},
        {"no_proxy naming the first host only",
         {{"ALL_PROXY", "PROXY"}, {"NO_PROXY", "127.0.0.1"}},
         "localhost",
         {"CONNECT SECURE"},
         true},
        {"the caller's proxy: both hops", {}, "127.0.0.1", {"GET PLAIN", "CONNECT SECURE"}, false},
    };
    for (const HopCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::string secure_url = secure.url("/safe");
        secure_url.replace(secure_url.find("127.0.0.1"), 9, test.secure_host);
        const std::string secure_authority = test.secure_host + ":" + std::to_string(secure.port());
        TestSite proxy(proxy_tunnelling_and_moving(secure_url));
        proxy.start();
        auto variables = test.variables;
        for (auto& [name, value] : variables) {
            if (value == "PROXY") value = proxy.url("");
        }
        const ScopedVariables scope(variables);
        site.clear_requests();
        secure.clear_requests();
        const std::string root = site.url("/up-to") + "?" + secure_url;
        const Text own_proxy = test.variables.empty() ? Text(proxy.authority()) : Text();
        const Bytes body = http_request(Text(root), 0, {}, nullptr, nullptr, nullptr, nullptr,
                                        false, nullptr, own_proxy);

        EXPECT_EQ(body, Bytes(std::string("secure /safe")));
        std::vector<std::string> expected;
        for (const std::string& seen : test.proxy_saw) {
            expected.push_back(seen == "GET PLAIN" ? "GET " + root : "CONNECT " + secure_authority);
        }
        std::vector<std::string> seen;
        for (const Request& request : proxy.requests()) {
            seen.push_back(request.method + " " + request.target);
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(site.requests().size(), test.plain_direct ? 1u : 0u);
        ASSERT_EQ(secure.requests().size(), 1u);
        EXPECT_EQ(secure.requests()[0].target, "/safe");
        EXPECT_EQ(secure.requests()[0].header("Host"), secure_authority);
    }
}

// A proxy named by the caller serves every host: NO_PROXY and the other
// variables do not turn it aside.
TEST_F(HttpTransportTest, ACallersProxyServesEveryHostWhateverTheVariablesSay) {
    TestSite decoy(proxy_answering_and_tunnelling());
    TestSite proxy(proxy_answering_and_tunnelling());
    decoy.start();
    proxy.start();
    const ScopedVariables scope(
        {{"http_proxy", decoy.url("")}, {"ALL_PROXY", decoy.url("")}, {"NO_PROXY", "127.0.0.1"}});
    const std::string url = other.url("/via");
    const Bytes body = http_request(Text(url), 0, {}, nullptr, nullptr, nullptr, nullptr, false,
                                    nullptr, Text(proxy.authority()));
    EXPECT_EQ(body, Bytes("proxy " + url));
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(decoy.requests().empty());
    EXPECT_TRUE(other.requests().empty());
}

TEST_F(HttpTransportTest, RequestsWithoutCookiesShareTheStore) {
    EXPECT_EQ(fetch_text(url_of(site, "/login")), Text("welcome"));
    EXPECT_EQ(fetch_text(url_of(site, "/page")), Text("site /page cookie=session=s1"));

    // A request with a cookie text of its own neither reads nor fills the store.
    Text cookies;
    EXPECT_EQ(http_request(url_of(site, "/page"), 0, {}, &cookies),
              Bytes(std::string("site /page cookie=none")));
    static_cast<void>(http_request(url_of(site, "/other-login"), 0, {}, &cookies));
    EXPECT_EQ(cookies, Text("bypass=b1"));
    EXPECT_EQ(fetch_text(url_of(site, "/page")), Text("site /page cookie=session=s1"));
}

}  // namespace
