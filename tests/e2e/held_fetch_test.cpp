// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The program against a site that holds its pages: the window stays usable
// while a page is read, the commands that change the list wait for its rows
// in the order made, and a notice that never comes keeps the window off the
// screen no longer than the reading limit.

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/result_view.h"
#include "demo_pages.h"
#include "program_fixture.h"

namespace {

constexpr const char* second_page_target = "/s/%E5%8A%9F%E5%A4%AB%32/2/";

// A page sent in twenty pieces over about `milliseconds`: a site that holds
// the request.
test_site::Reply held(std::string body, int milliseconds) {
    test_site::Reply reply = test_site::page(std::move(body));
    reply.piece_size = reply.body.size() / 20 + 1;
    reply.piece_delay = std::chrono::milliseconds(milliseconds / 20);
    return reply;
}

// Calls `tick` every 10 ms on the window's thread, whenever it handles events.
class Ticker {
  public:
    explicit Ticker(std::function<void()> tick) {
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
        timer_.start(10);
    }

  private:
    QTimer timer_;
};

using HeldFetchTest = ProgramFixture;

TEST_F(HeldFetchTest, CommandsMadeDuringAHeldPageRunAfterItsRowsWhileTheRestIsTakenAtOnce) {
    start_program();
    ASSERT_TRUE(search_and_wait());
    script(second_page_target, held(demo_pages::result_page(site_root(), "功夫2", 2), 2000));
    site.clear_requests();
    // The list as a person sees it each time rows are added: count and first title.
    std::vector<QString> lists;
    // Ends the connection below before what it captures.
    QObject connections;
    QObject::connect(
        window.result_list().model(), &QAbstractItemModel::rowsInserted, &connections,
        [&] { lists.push_back(QString::number(row_count()) + QLatin1Char(' ') + cell(0, 0)); });

    click(u"按钮3");
    ASSERT_TRUE(process_events_until([&] { return !targets().empty(); }));
    // While page 2 is held: a second 下一页 and a search click wait; typing,
    // and a double-click on a row of page 1, are taken at once. The waiting
    // commands keep the keyword of their clicks.
    click(u"按钮3");
    click(u"按钮1");
    QTest::keyClicks(find(u"编辑框1"), QStringLiteral("x"));
    double_click_row(0);
    EXPECT_EQ(find<QLineEdit>(u"编辑框1")->text(), ui("功夫2x"));
    EXPECT_TRUE(process_events_until([&] { return hand_offs().size() == 1; }));
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(targets().front(), second_page_target);

    ASSERT_TRUE(process_events_until([&] { return lists.size() >= 3; }));
    // Page 2, then the page after it, then the search.
    EXPECT_EQ(lists, (std::vector<QString>{ui("20 功夫2 1080p 第21部"), ui("20 功夫2 1080p 第41部"),
                                           ui("20 功夫2 1080p 第1部")}));
    const std::vector<std::string> fetched = targets();
    const auto position = [&](const std::string& target) {
        return std::find(fetched.begin(), fetched.end(), target) - fetched.begin();
    };
    EXPECT_LT(position(second_page_target), position("/s/%E5%8A%9F%E5%A4%AB%32/3/"));
    EXPECT_LT(position("/s/%E5%8A%9F%E5%A4%AB%32/3/"), position(first_page_target));
}

// A notice site that takes the connection and never answers: the window
// shows while the notice is still held, and nothing is announced. (The
// reading begun ahead is left out here: its thread is the process's, not the
// fixture's, and would outlive the window it reports to. The real program
// shows its window 2.5 s after the launch against such a site.)
TEST_F(HeldFetchTest, ANoticeThatNeverComesKeepsTheWindowBackNoLongerThanTheLimit) {
    script("/notice.html", held(demo_pages::notice_page(site_root(), "1.6"), 60'000));
    start_program(site.url("/notice.html"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(find(u"编辑框2")->isHidden());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// With the first reading begun ahead, as the program does, or begun by the
// check itself.
class HeldNoticeTest : public ProgramFixture, public testing::WithParamInterface<bool> {};

TEST_P(HeldNoticeTest, BothReadingsOfAHeldNoticeLeaveTheWindowsThreadHandlingEvents) {
    script("/notice.html", held(demo_pages::notice_page(site_root(), "1.6"), 600));
    const auto notice_requests = [&] {
        const std::vector<std::string> all = targets();
        return std::count(all.begin(), all.end(), "/notice.html");
    };
    bool box_seen = false;
    int ticks_first_reading = 0;
    int ticks_second_reading = 0;
    Ticker ticker([&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box_seen = true;
            box->button(QMessageBox::Ok)->click();
            return;
        }
        // A reading is under way from its request until its outcome shows.
        if (!box_seen && notice_requests() == 1) ++ticks_first_reading;
        if (box_seen && notice_requests() == 2 && hand_offs().empty()) ++ticks_second_reading;
    });

    start_program(site.url("/notice.html"), GetParam());

    // A reading begun ahead has its thread already: waiting for it starts no
    // other. The check's own readings each run on a thread it starts.
    EXPECT_EQ(threads_started(), GetParam() ? 1 : 2);
    EXPECT_TRUE(box_seen);
    EXPECT_GT(ticks_first_reading, 1);
    EXPECT_GT(ticks_second_reading, 1);
    EXPECT_EQ(hand_offs(),
              std::vector<QString>{QString::fromStdString(site_root() + "/download/")});
}

INSTANTIATE_TEST_SUITE_P(FirstReading, HeldNoticeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "BegunAhead" : "BegunByTheCheck";
                         });

}  // namespace
