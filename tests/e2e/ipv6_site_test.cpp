// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A site whose addresses have a bracketed IPv6 host: the search root, the
// result pages and the detail pages all stand under http://[::1]:PORT.

#include "program_fixture.h"

namespace {

class Ipv6SiteTest : public ProgramFixture {
  protected:
    Ipv6SiteTest() : ProgramFixture(test_site::Loopback::ipv6) {}
    void SetUp() override {
        ASSERT_TRUE(site_root().starts_with("http://[::1]:"));
        start_program();
        site.clear_requests();
    }
};

TEST_F(Ipv6SiteTest, SearchPagingAndAMagnetReachTheSiteOnItsIpv6Address) {
    ASSERT_TRUE(search_and_wait());
    ASSERT_EQ(row_count(), 20);
    EXPECT_EQ(cell(0, 1), QString::fromStdString(site_root() + "/d/1-1.html"));

    click(u"按钮3");
    ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
    EXPECT_EQ(cell(0, 0), ui("功夫2 1080p 第21部"));

    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    ASSERT_EQ(hand_offs().size(), 1u);
    EXPECT_TRUE(hand_offs()[0].startsWith(QStringLiteral("magnet:?xt=urn:btih:")));

    // Each request names the site as the address does, brackets and port.
    const std::vector<test_site::Request> requests = site.requests();
    std::vector<std::string> seen;
    for (const test_site::Request& request : requests) {
        seen.push_back(request.method + " " + request.target + " " + request.version);
        EXPECT_EQ(request.header("Host"), site.authority()) << request.target;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"GET /s/%E5%8A%9F%E5%A4%AB%32/1/ HTTP/1.1",
                                              "GET /s/%E5%8A%9F%E5%A4%AB%32/2/ HTTP/1.1",
                                              "GET /d/2-1.html HTTP/1.1"}));
}

}  // namespace
