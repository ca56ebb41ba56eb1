// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// "Last click wins" is decided at the click: the real window and its handler,
// the real workflows, and workers that the test starts in the reverse order
// of their clicks.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/event_handlers.h"
#include "app/main_window.h"
#include "recording_window.h"
#include "search/entry_points.h"
#include "search/program_state.h"
#include "search/result_search.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

TEST(SearchTicket, TheLaterClickWinsWhenItsWorkerRunsFirst) {
    // Each result page lists one row: the page's own address.
    test_site::TestSite site([](const test_site::Request& request) {
        return test_site::page("<li><a href=\"" + request.target + "\">t</a></li><li>");
    });
    site.start();
    MainWindow window;
    RecordingWindow operations;
    operations.hold_workers();
    ProgramState state;
    ResultSearch search(operations, state, Text(site.url("")));
    EventHandlers handlers(window, operations, state,
                           make_workflows(operations, search, Text(site.url("/notice"))));
    window.show_centred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The keyword of each click tells the two runs apart.
    auto* search_button = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
    operations.set_text(Control::编辑框1, "a");
    QTest::mouseClick(search_button, Qt::LeftButton);
    operations.set_text(Control::编辑框1, "b");
    QTest::mouseClick(search_button, Qt::LeftButton);
    ASSERT_EQ(operations.held_workers(), 2u);

    operations.start_held_worker(1);
    operations.join_workers();
    operations.start_held_worker(0);
    operations.join_workers();

    // The earlier click's search, overtaken before it began, fetched nothing.
    ASSERT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(site.requests()[0].target, "/s/%62/1/");
    EXPECT_EQ(operations.rows(), (std::vector<RecordingWindow::Row>{{"t", "/s/b/1/"}}));
    EXPECT_EQ(operations.statuses(),
              (std::vector<Text>{gbk("获取完毕"), gbk("双击表项 立即解析磁力链接")}));
}

}  // namespace
