// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A page click made while a search still reads acts on the list the search
// leaves: the real program against a site whose search answers slowly, with
// 下一页 clicked before the search's answer and after it.

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "app/result_view.h"
#include "demo_pages.h"
#include "program_fixture.h"

namespace {

// "功夫3" as the address writes it.
constexpr const char* new_first_page = "/s/%E5%8A%9F%E5%A4%AB%33/1/";
constexpr const char* new_second_page = "/s/%E5%8A%9F%E5%A4%AB%33/2/";

class CommandOrderTest : public ProgramFixture, public testing::WithParamInterface<bool> {
  protected:
    [[nodiscard]] bool busy() const {
        return window.cursor().shape() == Qt::BusyCursor &&
               window.result_list().accessibleDescription() == ui("正在获取结果……");
    }
};

TEST_P(CommandOrderTest, NextPageAfterASlowSearchPagesThroughTheNewKeyword) {
    const bool click_while_reading = GetParam();
    start_program();
    ASSERT_TRUE(search_and_wait());
    click(u"按钮3");
    ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
    script(new_first_page, held(demo_pages::result_page(site_root(), "功夫3", 1), 1500));
    site.clear_requests();
    EXPECT_FALSE(busy());

    find<QLineEdit>(u"编辑框1")->setText(ui("功夫3"));
    click(u"按钮1");
    // The search reads: the label says so, the window is busy.
    EXPECT_EQ(status(), ui("正在搜索……"));
    EXPECT_TRUE(busy());
    if (click_while_reading) {
        click(u"按钮3");
        EXPECT_EQ(status(), ui("正在搜索……（1个等候）"));
        // The list is still the old keyword's page 2 meanwhile.
        EXPECT_EQ(cell(0, 0), ui("功夫2 1080p 第21部"));
    } else {
        ASSERT_TRUE(wait_for_status(ui("双击表项 立即解析磁力链接")));
        EXPECT_FALSE(busy());
        click(u"按钮3");
    }

    ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
    EXPECT_EQ(cell(0, 0), ui("功夫3 1080p 第21部"));
    EXPECT_EQ(row_count(), 20);
    EXPECT_EQ(state.current_page, 2);
    EXPECT_FALSE(busy());
    EXPECT_EQ(targets(), (std::vector<std::string>{new_first_page, new_second_page}));
}

INSTANTIATE_TEST_SUITE_P(Clicks, CommandOrderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WhileTheSearchReads" : "AfterItsRows";
                         });

}  // namespace
