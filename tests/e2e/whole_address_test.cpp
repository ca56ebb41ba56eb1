// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Hrefs as sites write them, in the real window over a root that carries a
// user name and password: each row holds the whole address, shown without
// the password, and a double-click reads that address; the password goes
// into no request that did not ask for it, no Referer among them.

#include "program_fixture.h"

namespace {

class WholeAddressTest : public ProgramFixture {};

std::string item(const std::string& href, const std::string& title) {
    return "<a href=\"" + href + "\">" + title + "</a></li><li>";
}

TEST_F(WholeAddressTest, RelativeHrefsAreFetchedWholeAndThePasswordGoesNowhereElse) {
    const std::string host_port = site_root().substr(std::string("http://").size());
    use_search_root("http://user:secret@" + host_port);
    start_program();
    script(first_page_target,
           test_site::page("<ul><li>" + item("/d/1-2.html", "root") +
                           item("../../../d/1-3.html", "path") +
                           item("//" + host_port + "/d/1-4.html", "protocol") +
                           item("magnet:?xt=urn:btih:ab&amp;dn=row", "magnet") +
                           item("ftp://" + host_port + "/d/1-5.html", "ftp") + "</ul>"));
    ASSERT_TRUE(search_and_wait());
    ASSERT_EQ(row_count(), 5);

    const QString masked = QString::fromStdString("http://user:****@" + host_port);
    EXPECT_EQ(cell(0, 1), masked + QStringLiteral("/d/1-2.html"));
    EXPECT_EQ(cell(1, 1), masked + QStringLiteral("/d/1-3.html"));
    EXPECT_EQ(cell(2, 1), QString::fromStdString(site_root() + "/d/1-4.html"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("magnet:?xt=urn:btih:ab&dn=row"));

    const std::vector<std::string> detail_targets = {"/d/1-2.html", "/d/1-3.html", "/d/1-4.html"};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        site.clear_requests();
        operations.view().show_status(Text());
        double_click_row(row);
        ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
        EXPECT_EQ(targets(), std::vector<std::string>{detail_targets[static_cast<size_t>(row)]});
    }

    // A row that is its own magnet link reads no page.
    site.clear_requests();
    double_click_row(3);
    ASSERT_TRUE(process_events_until([&] { return hand_offs().size() == 4; }));
    EXPECT_EQ(hand_offs().back(), QStringLiteral("magnet:?xt=urn:btih:ab&dn=row"));
    EXPECT_TRUE(targets().empty());

    // Another scheme is named as such, and nothing is fetched.
    double_click_row(4);
    ASSERT_TRUE(wait_for_status(ui("下站地址不是http或https地址")));
    EXPECT_TRUE(targets().empty());
}

TEST_F(WholeAddressTest, NoRequestCarriesThePasswordTheSiteDidNotAskFor) {
    const std::string host_port = site_root().substr(std::string("http://").size());
    use_search_root("http://user:secret@" + host_port);
    start_program();
    ASSERT_TRUE(search_and_wait());
    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    const std::vector<test_site::Request> requests = site.requests();
    ASSERT_GE(requests.size(), 2U);
    for (const test_site::Request& request : requests) {
        SCOPED_TRACE(request.target);
        EXPECT_EQ(request.head.find("secret"), std::string::npos);
        EXPECT_EQ(request.head.find("user:"), std::string::npos);
        if (const auto referer = request.header("Referer")) {
            EXPECT_TRUE(referer->starts_with(site_root())) << *referer;
        }
    }
}

}  // namespace
