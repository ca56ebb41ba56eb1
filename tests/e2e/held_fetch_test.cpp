// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The program against a site that holds its pages: the window stays usable
// while a page is read, a page command waits for the commands before it, a
// search calls off what is under way, and a notice that never comes keeps
// the window off the screen no longer than the reading limit.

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

// Every status the label shows, as the window's thread sees it change.
class StatusLog {
  public:
    explicit StatusLog(std::function<QString()> status)
        : ticker_([this, status = std::move(status)] {
              const QString now = status();
              if (shown_.empty() || shown_.back() != now) shown_.push_back(now);
          }) {}
    [[nodiscard]] std::vector<QString> since(std::size_t from) const {
        return {shown_.begin() + static_cast<std::ptrdiff_t>(std::min(from, shown_.size())),
                shown_.end()};
    }
    [[nodiscard]] std::size_t size() const { return shown_.size(); }

  private:
    std::vector<QString> shown_;
    Ticker ticker_;
};

using HeldFetchTest = ProgramFixture;

// While page 2 is held, a second 下一页 waits and says so; typing and a
// double-click on a row of page 1 are taken at once.
TEST_F(HeldFetchTest, DuringAHeldPageAPageClickWaitsAndTheRestIsTakenAtOnce) {
    start_program();
    ASSERT_TRUE(search_and_wait());
    script(second_page_target, held(demo_pages::result_page(site_root(), "功夫2", 2), 1500));
    site.clear_requests();

    click(u"按钮3");
    ASSERT_TRUE(process_events_until([&] { return !targets().empty(); }));
    EXPECT_EQ(status(), ui("正在获取第（2）页……"));
    click(u"按钮3");
    EXPECT_EQ(status(), ui("正在获取第（2）页……（1个等候）"));
    QTest::keyClicks(find(u"编辑框1"), QStringLiteral("x"));
    double_click_row(0);
    EXPECT_EQ(find<QLineEdit>(u"编辑框1")->text(), ui("功夫2x"));
    EXPECT_TRUE(process_events_until([&] { return hand_offs().size() == 1; }));
    EXPECT_EQ(cell(0, 0), ui("功夫2 1080p 第1部"));

    // Page 2, then the page after it, with the keyword of its click.
    ASSERT_TRUE(wait_for_status(ui("现正为第（3）页")));
    EXPECT_EQ(cell(0, 0), ui("功夫2 1080p 第41部"));
    std::vector<std::string> pages = targets();
    std::erase_if(pages, [](const std::string& target) { return !target.starts_with("/s/"); });
    EXPECT_EQ(pages, (std::vector<std::string>{second_page_target, "/s/%E5%8A%9F%E5%A4%AB%32/3/"}));
}

// A search made while a paging command is under way calls it off and is
// asked for at once; its rows stay, and nothing of the called-off page (its
// rows, its label a second after them) reaches the window. Each pair in both
// orders of answers.
TEST_F(HeldFetchTest, ASearchCallsOffAPagingCommandUnderWayInEveryOrder) {
    struct Case {
        const char* name;
        int page_ms;       // how long page 2 takes
        int search_ms;     // how long the search's page takes
        bool during_read;  // the search is made while page 2 is read; else
                           // after its rows, before its label
    };
    const Case cases[] = {
        {"search answers before the held page", 2000, 0, true},
        {"held page answers before the search", 400, 1500, true},
        {"search answers before the page's label", 0, 0, false},
        {"search answers after the page's label would have shown", 0, 1500, false},
    };
    start_program();
    StatusLog log([this] { return status(); });
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(test.name);
        find<QLineEdit>(u"编辑框1")->setText(ui("功夫2"));
        ASSERT_TRUE(search_and_wait());
        const std::string keyword = "k" + std::to_string(index);
        const std::string search_target = "/s/%6B%" + std::to_string(30 + index) + "/1/";
        script(second_page_target,
               held(demo_pages::result_page(site_root(), "功夫2", 2), test.page_ms));
        script(search_target,
               held(demo_pages::result_page(site_root(), keyword, 1), test.search_ms));
        const std::size_t page_size =
            test_site::page(demo_pages::result_page(site_root(), "功夫2", 2)).body.size();
        const std::size_t page_sent_before = site.body_bytes_sent(second_page_target);

        click(u"按钮3");
        if (test.during_read) {
            ASSERT_TRUE(process_events_until(
                [&] { return site.body_bytes_sent(second_page_target) > page_sent_before; }));
        } else {
            ASSERT_TRUE(
                process_events_until([&] { return cell(0, 0) == ui("功夫2 1080p 第21部"); }));
        }
        std::vector<QString> lists;
        QObject connections;
        QObject::connect(window.result_list().model(), &QAbstractItemModel::rowsInserted,
                         &connections, [&] { lists.push_back(cell(0, 0)); });
        const std::size_t statuses_before = log.size();
        find<QLineEdit>(u"编辑框1")->setText(QString::fromStdString(keyword));
        click(u"按钮1");
        // Asked for at once: the held page is still on its way.
        ASSERT_TRUE(process_events_until([&] {
            const std::vector<std::string> all = targets();
            return std::find(all.begin(), all.end(), search_target) != all.end();
        }));
        if (test.during_read && test.page_ms > 1000) {
            EXPECT_LT(site.body_bytes_sent(second_page_target) - page_sent_before, page_size);
        }
        ASSERT_TRUE(wait_for_status(ui("双击表项 立即解析磁力链接")));
        // Long enough for whatever was left of the paging command to show.
        QTest::qWait(std::max(test.page_ms, test.search_ms) + 1300);

        EXPECT_EQ(lists,
                  std::vector<QString>{QString::fromStdString(keyword) + ui(" 1080p 第1部")});
        EXPECT_EQ(cell(0, 0), QString::fromStdString(keyword) + ui(" 1080p 第1部"));
        EXPECT_EQ(status(), ui("双击表项 立即解析磁力链接"));
        EXPECT_EQ(state.current_page, 1);
        for (const QString& shown : log.since(statuses_before)) {
            EXPECT_FALSE(shown.startsWith(ui("现正为第"))) << shown.toStdString();
        }
    }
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
