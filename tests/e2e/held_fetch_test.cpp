// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Fetches on the window's thread against a site that holds the page: the
// window goes on painting and handling its timers, while input waits until
// the fetch is over.

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/result_view.h"
#include "demo_pages.h"
#include "program_fixture.h"
#include "window_input.h"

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

// Counts the paint events a widget gets while `counting` holds.
class PaintCounter final : public QObject {
  public:
    PaintCounter(QWidget& widget, std::function<bool()> counting) : counting_(std::move(counting)) {
        widget.installEventFilter(this);
    }
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && counting_()) ++paints;
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool()> counting_;
};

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

TEST_F(HeldFetchTest, WhileAPageIsHeldTheWindowPaintsAndAClickWaitsUntilThePagesRowsAreIn) {
    start_program();
    ASSERT_TRUE(search_and_wait());
    script(second_page_target, held(demo_pages::result_page(site_root(), "功夫2", 2), 2000));
    site.clear_requests();

    // The list as a person sees it each time rows are added: count and first title.
    std::vector<QString> lists;
    // The paging run has sent its request and its rows are not in yet.
    const auto holding = [&] { return !targets().empty() && lists.empty(); };
    int ticks_held = 0;
    bool clicked_while_held = false;
    std::size_t lists_at_search_click = 0;
    bool search_clicked = false;
    // Ends the connections below before what they capture.
    QObject connections;
    QObject::connect(
        window.result_list().model(), &QAbstractItemModel::rowsInserted, &connections,
        [&] { lists.push_back(QString::number(row_count()) + QLatin1Char(' ') + cell(0, 0)); });
    QObject::connect(&window, &MainWindow::search_clicked, &connections, [&] {
        search_clicked = true;
        lists_at_search_click = lists.size();
    });
    PaintCounter banner(*find(u"图片框10"), holding);
    Ticker ticker([&] {
        if (!holding()) return;
        ++ticks_held;
        if (!clicked_while_held) clicked_while_held = queue_click(*find(u"按钮1"));
    });

    click(u"按钮3");
    ASSERT_TRUE(process_events_until([&] { return lists.size() >= 2; }));

    EXPECT_TRUE(clicked_while_held);
    EXPECT_GT(ticks_held, 1);
    EXPECT_GT(banner.paints, 0);
    // The click queued during the fetch was handled after the page's rows.
    EXPECT_TRUE(search_clicked);
    EXPECT_EQ(lists_at_search_click, 1u);
    EXPECT_EQ(lists,
              (std::vector<QString>{ui("20 功夫2 1080p 第21部"), ui("20 功夫2 1080p 第1部")}));
    EXPECT_EQ(targets(), (std::vector<std::string>{second_page_target, first_page_target}));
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
