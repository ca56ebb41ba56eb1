// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A search through the SOCKS proxy that ALL_PROXY names, the site's name
// resolved by the proxy alone.

#include "socks_proxy.h"

#include <QtGlobal>

#include "program_fixture.h"
#include "web/curl_session.h"

namespace {

// A label over 63 bytes cannot be put into a DNS query: only the proxy can
// make anything of this name, and no lookup of it leaves the machine.
const std::string site_name = std::string(64, 's') + ".invalid";

class SocksProxyTest : public ProgramFixture {
  protected:
    void SetUp() override {
        proxy.start();
        // Read as the program's entry point reads it, before any worker
        // runs; the settings go back to none once the workers have ended.
        qputenv("ALL_PROXY", QByteArray::fromStdString(proxy.url()));
        init_web(web_settings_from_environment());
        qunsetenv("ALL_PROXY");
    }
    void start_with_search_host(const std::string& host) {
        use_search_root("http://" + host + ":" + std::to_string(site.port()));
        start_program();
        site.clear_requests();
    }
    void TearDown() override {
        EXPECT_TRUE(wait_for_threads());
        init_web();
    }

    test_site::SocksProxy proxy{site_name};
};

TEST_F(SocksProxyTest, ASearchGoesThroughTheProxyWhichResolvesTheSitesName) {
    start_with_search_host(site_name);
    ASSERT_TRUE(search_and_wait());
    EXPECT_EQ(row_count(), 20);
    const std::string authority = site_name + ":" + std::to_string(site.port());
    // The notice page at 127.0.0.1 went through it at start-up as well.
    ASSERT_FALSE(proxy.requests().empty());
    EXPECT_EQ(proxy.requests().back(), authority);
    const std::vector<test_site::Request> requests = site.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, first_page_target);
    EXPECT_EQ(requests[0].header("Host"), authority);
}

// Only the proxy knows whether the name failed to resolve or the host could
// not be reached: its refusal is a failure of the way there, not a wrong
// address.
TEST_F(SocksProxyTest, ANameTheProxyCannotResolveIsANetworkFailure) {
    const std::string unknown_name = std::string(64, 'u') + ".invalid";
    start_with_search_host(unknown_name);
    click(u"按钮1");
    ASSERT_TRUE(wait_for_status(ui("获取失败，请检查网络后重试")));
    EXPECT_EQ(proxy.requests().back(), unknown_name + ":" + std::to_string(site.port()));
    EXPECT_TRUE(site.requests().empty());
}

}  // namespace
