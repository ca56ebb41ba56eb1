// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A site whose name does not resolve: the status blames the address, not the
// network, and the list stays as it was. A name that a redirect leads to is
// the site's choice, and its failure the network's.

#include "program_fixture.h"

namespace {

// A label over 63 bytes cannot be put into a DNS query, so the lookup fails
// on this machine without a packet leaving it.
const std::string unresolvable_host = std::string(64, 'a') + ".invalid";

const char* const site_not_found = "获取失败，找不到该网站，请检查网站地址";

class SiteAddressTest : public ProgramFixture {};

TEST_F(SiteAddressTest, ASearchRootWhoseNameDoesNotResolveIsCalledTheWrongAddress) {
    use_search_root("http://" + unresolvable_host);
    start_program();
    for (const char16_t* command : {u"按钮1", u"按钮3"}) {
        SCOPED_TRACE(QString::fromUtf16(command).toStdString());
        operations.view().show_status(Text());
        click(command);
        ASSERT_TRUE(wait_for_status(ui(site_not_found)));
        EXPECT_EQ(row_count(), 0);
    }
}

TEST_F(SiteAddressTest, ADetailPageWhoseNameDoesNotResolveIsCalledTheWrongAddress) {
    start_program();
    script(first_page_target, test_site::page("<ul><li><a href=\"http://" + unresolvable_host +
                                              "/d/1.html\">one</a></li><li></ul>"));
    ASSERT_TRUE(search_and_wait());
    ASSERT_EQ(row_count(), 1);
    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui(site_not_found)));
    EXPECT_TRUE(hand_offs().empty());
}

TEST_F(SiteAddressTest, ARedirectToANameThatDoesNotResolveIsANetworkFailure) {
    start_program();
    ASSERT_TRUE(search_and_wait());
    ASSERT_EQ(row_count(), 20);
    const QString first_title = cell(0, 0);
    const std::string elsewhere = "http://" + unresolvable_host + "/moved";
    script(first_page_target, test_site::redirect(elsewhere));
    script("/d/1-1.html", test_site::redirect(elsewhere));
    const QString network = ui("获取失败，请检查网络后重试");
    click(u"按钮1");
    ASSERT_TRUE(wait_for_status(network));
    EXPECT_EQ(row_count(), 20);
    EXPECT_EQ(cell(0, 0), first_title);

    operations.view().show_status(Text());
    double_click_row(0);
    ASSERT_TRUE(wait_for_status(network));
    EXPECT_TRUE(hand_offs().empty());
}

}  // namespace
