// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A search whose plain root moves to https, with only https_proxy set, as
// many people set it: the plain hop goes direct, and the secure hop through
// the proxy's CONNECT tunnel.

#include <QtGlobal>
#include <algorithm>
#include <string>
#include <vector>

#include "demo_pages.h"
#include "program_fixture.h"
#include "web/curl_session.h"

namespace {

class HttpsProxyTest : public ProgramFixture {
  protected:
    void SetUp() override {
        secure.start();
        proxy.start();
        // Read as the program's entry point reads it, before any worker
        // runs; the settings go back to none once the workers have ended.
        qputenv("https_proxy", QByteArray::fromStdString(proxy.url("")));
        WebSettings settings = web_settings_from_environment();
        settings.trusted_certificates = test_site::TestSite::certificate_pem();
        init_web(settings);
        qunsetenv("https_proxy");
    }
    void TearDown() override {
        EXPECT_TRUE(wait_for_threads());
        init_web();
    }

    // The demo site over TLS.
    test_site::TestSite secure{
        [this](const test_site::Request& request) {
            test_site::Reply reply =
                test_site::page(demo_pages::page_for(secure.url(""), request.target, "1.5"));
            reply.headers = {"Content-Type: " + demo_pages::content_type_for(request.target)};
            return reply;
        },
        true};
    // Opens the tunnels it is asked for, and nothing else.
    test_site::TestSite proxy{[](const test_site::Request& request) {
        if (request.method != "CONNECT") return test_site::page("not a tunnel", 400);
        test_site::Reply reply;
        reply.reason = "Connection established";
        reply.content_length = false;
        reply.tunnel = true;
        return reply;
    }};
};

TEST_F(HttpsProxyTest, ARootThatMovesToHttpsGoesOnThroughHttpsProxy) {
    script(first_page_target, test_site::redirect(secure.url(first_page_target)));
    start_program();
    ASSERT_TRUE(search_and_wait());
    EXPECT_EQ(row_count(), 20);

    // The plain root (and the notice page) went direct; every secure hop
    // went through the tunnel.
    const std::vector<std::string> plain = targets();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), first_page_target), 1);
    ASSERT_FALSE(proxy.requests().empty());
    for (const test_site::Request& request : proxy.requests()) {
        EXPECT_EQ(request.method + " " + request.target, "CONNECT " + secure.authority());
    }
    ASSERT_FALSE(secure.requests().empty());
    EXPECT_EQ(secure.requests()[0].target, first_page_target);
}

}  // namespace
