// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// "The last search click wins, never a mix of two", decided at the click: the
// real window and its handlers, the real workflows, and the two searches'
// pages read in the order the test chooses.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/event_handlers.h"
#include "app/main_window.h"
#include "recording_window.h"
#include "search/entry_points.h"
#include "search/program_state.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

class LastSearchWins : public testing::TestWithParam<bool> {};

TEST_P(LastSearchWins, TheLaterClickCallsTheEarlierOffWhicheverPageIsReadFirst) {
    const bool later_read_first = GetParam();
    // Each result page lists one row: the page's own address.
    test_site::TestSite site([](const test_site::Request& request) {
        return test_site::page("<li><a href=\"" + request.target + "\">t</a></li><li>");
    });
    site.start();
    MainWindow window;
    RecordingWindow operations;
    operations.hold_background();
    ProgramState state;
    EventHandlers handlers(window, operations.parts(), state,
                           make_workflows(operations.parts(), state,
                                          {.search_roots = {Text(site.url(""))},
                                           .notice_page = Text(site.url("/n"))}));
    window.show_centred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The keyword of each click tells the two runs apart.
    auto* search_button = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
    operations.set_text(Control::编辑框1, "a");
    QTest::mouseClick(search_button, Qt::LeftButton);
    operations.set_text(Control::编辑框1, "b");
    QTest::mouseClick(search_button, Qt::LeftButton);
    ASSERT_EQ(operations.held_background(), 2U);

    for (const std::size_t read :
         later_read_first ? std::vector<std::size_t>{1, 0} : std::vector<std::size_t>{0, 1}) {
        // Indices shift as held work goes: the one left is always at 0.
        ASSERT_TRUE(operations.finish_background(operations.held_background() == 2 ? read : 0));
        operations.run_posted();
    }

    // The earlier click's search, called off before its page was read,
    // fetched nothing and showed nothing.
    ASSERT_EQ(site.requests().size(), 1U);
    EXPECT_EQ(site.requests()[0].target, "/s/%62/1/");
    EXPECT_EQ(operations.rows(),
              (std::vector<RecordingWindow::Row>{{"t", Text(site.url("/s/b/1/"))}}));
    EXPECT_EQ(operations.statuses(),
              (std::vector<Text>{gbk("正在搜索……"), gbk("正在搜索……"), gbk("获取完毕"),
                                 gbk("双击表项 立即解析磁力链接")}));
    EXPECT_EQ(state.current_page, 1);
    EXPECT_FALSE(operations.busy());
}

INSTANTIATE_TEST_SUITE_P(Orders, LastSearchWins, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "LaterPageReadFirst" : "EarlierPageReadFirst";
                         });

}  // namespace
