// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Several search roots in the real window: a dead first root falls through
// to the next, which then pages through its list, and the person sees which
// site served; a root that moved for good is named with its new address.

#include <QLabel>

#include "program_fixture.h"

namespace {

const char* const fell_through = "已改用备用网站，见标题栏";
const char* const moved = "网站已迁址，新地址见标题栏";
const char* const hint = "双击表项 立即解析磁力链接";
const QString plain_caption = ui("澄岚—http://www.chenglan.example/");

class SiteRootsTest : public ProgramFixture {
  protected:
    // Clicks "搜  索" and waits for `status`.
    [[nodiscard]] bool search_for(const char* status) {
        find<QLabel>(u"透明标签1")->clear();
        click(u"按钮1");
        return wait_for_status(ui(status));
    }
};

TEST_F(SiteRootsTest, ADeadFirstRootFallsThroughAndTheSiteThatServedPagesOn) {
    use_search_roots({dead_root(), site_root()});
    start_program();
    ASSERT_TRUE(search_for(fell_through));
    EXPECT_EQ(row_count(), 20);
    EXPECT_EQ(window.windowTitle(),
              plain_caption + ui("（结果来自 ") + QString::fromStdString(site_root()) + ui("）"));

    click(u"按钮3");
    ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
    EXPECT_EQ(targets().back(), "/s/%E5%8A%9F%E5%A4%AB%32/2/");
}

TEST_F(SiteRootsTest, AFirstRootThatAnswersNamesNothing) {
    use_search_roots({site_root(), dead_root()});
    start_program();
    ASSERT_TRUE(search_for(hint));
    EXPECT_EQ(row_count(), 20);
    EXPECT_EQ(window.windowTitle(), plain_caption);
}

TEST_F(SiteRootsTest, ARootThatMovedForGoodIsNamedWithItsNewAddress) {
    test_site::TestSite old_site([this](const test_site::Request& request) {
        return test_site::redirect(site.url("/new" + request.target), 301);
    });
    old_site.start();
    use_search_root(old_site.url(""));
    start_program();
    script(std::string("/new") + first_page_target,
           test_site::page("<ul><li><a href=\"http://x/d/1.html\">one</a></li><li></ul>"));
    ASSERT_TRUE(search_for(moved));
    EXPECT_EQ(row_count(), 1);
    EXPECT_EQ(window.windowTitle(), plain_caption + ui("（网站已迁至 ") +
                                        QString::fromStdString(site.url("/new")) + ui("）"));
}

}  // namespace
