// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's thread while work runs in the background: it stays in its
// loop, taking input and workers' calls; what follows the work, or a delay,
// comes back to it; and a thread the system refuses, or work that throws,
// ends only that run.

#include "app/window_thread.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/event_handlers.h"
#include "app/result_model.h"
#include "app/result_view.h"
#include "text/codepage.h"
#include "window_fixture.h"
#include "window_input.h"

namespace {

// Off the window's thread: polls until `done` holds; false after ten seconds,
// which only a window's thread that handles no events lets pass.
template <class Done>
[[nodiscard]] bool poll_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Calls `seen` on the window's thread whenever `widget` gets an event of `type`.
class WindowEventWatch final : public QObject {
  public:
    WindowEventWatch(QWidget& widget, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen)) {
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) seen_();
        return QObject::eventFilter(watched, event);
    }

  private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

std::thread refuse_thread(const std::function<void()>&) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

class WindowThreadTest : public WindowFixture {
  protected:
    void show() {
        window.show_centred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(WindowThreadTest, WhileWorkRunsInTheBackgroundTheWindowTakesInputAndWorkersCalls) {
    show();
    std::atomic<int> clicks{0};
    QObject connections;
    QObject::connect(find<QPushButton>(u"按钮3"), &QPushButton::clicked, &connections,
                     [&] { ++clicks; });
    const std::thread::id window_thread = std::this_thread::get_id();
    std::thread::id work_thread;
    bool clicked_during_work = false;
    bool status_during_work = false;
    std::optional<std::thread::id> then_thread;
    operations.scheduler().in_background(
        [&] {
            work_thread = std::this_thread::get_id();
            queue_click(*find(u"按钮3"));
            clicked_during_work = poll_until([&] { return clicks.load() == 1; });
            // A window operation from the work is carried out meanwhile too.
            operations.view().show_status(gbk("工作"));
            status_during_work = true;
            return true;
        },
        [&](std::optional<bool>) { then_thread = std::this_thread::get_id(); });
    EXPECT_FALSE(then_thread.has_value());
    EXPECT_TRUE(process_events_until([&] { return then_thread.has_value(); }));

    EXPECT_NE(work_thread, window_thread);
    EXPECT_TRUE(clicked_during_work);
    EXPECT_TRUE(status_during_work);
    EXPECT_EQ(then_thread, window_thread);
    EXPECT_EQ(find<QLabel>(u"透明标签1")->text(), QStringLiteral("工作"));
}

// A run that cannot have a thread, and work that throws, end on the window's
// thread with no result: the run's failure, never the program's end.
TEST_F(WindowThreadTest, ARefusedThreadOrAThrowEndsTheRunWithoutAResult) {
    QtWindowParts refusing{window, {}, refuse_thread};
    struct Case {
        const char* name;
        WorkScheduler& operations;
        bool throws;
    };
    const Case cases[] = {
        {"no thread to spare", refusing.scheduler(), false},
        {"the work throws", operations.scheduler(), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::optional<std::optional<int>> given;
        std::thread::id then_thread;
        test.operations.in_background(
            [throws = test.throws] {
                if (throws) throw std::bad_alloc();
                return 1;
            },
            [&](std::optional<int> result) {
                given = result;
                then_thread = std::this_thread::get_id();
            });
        // What follows comes from the loop, not from inside the call.
        EXPECT_FALSE(given.has_value());
        EXPECT_TRUE(process_events_until([&] { return given.has_value(); }));
        EXPECT_FALSE(given->has_value());
        EXPECT_EQ(then_thread, std::this_thread::get_id());
    }
}

TEST_F(WindowThreadTest, AWorkerThatThrowsEndsAloneAndLaterWorkersRun) {
    operations.scheduler().start_worker([](const Text&) { throw std::bad_alloc(); });
    std::atomic<bool> later_ran{false};
    operations.scheduler().start_worker([&](const Text&) { later_ran = true; });
    EXPECT_TRUE(process_events_until([&] { return later_ran.load(); }));
}

TEST_F(WindowThreadTest, CallsLaterComeFromTheLoopInTheOrderTheyFallDue) {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    const auto note = [&](std::string name) {
        return [&, name] {
            const std::lock_guard lock(mutex);
            calls.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    };
    operations.scheduler().call_later(40, note("after 40 ms"));
    operations.scheduler().call_later(0, note("at once"));
    std::thread([&] { operations.scheduler().call_later(-1, note("from a worker")); }).join();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(process_events_until([&] {
        const std::lock_guard lock(mutex);
        return calls.size() == 3;
    }));
    EXPECT_EQ(calls, (std::vector<std::string>{"at once", "from a worker", "after 40 ms"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

// The user's ways out are taken at once while a page is being read. (That
// the closed window then ends the program is the shut-down test's part.)
TEST_F(WindowThreadTest, ACloseRequestOrEscClosesTheWindowWhileWorkRunsInTheBackground) {
    QApplication::setQuitOnLastWindowClosed(false);
    struct WayOut {
        const char* name;
        std::function<bool()> queue;
    };
    const WayOut ways[] = {
        {"close request", [&] { return queue_close_request(window); }},
        {"Esc",
         [&] {
             queue_key(window, Qt::Key_Escape);
             return true;
         }},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        std::atomic<bool> closed{false};
        WindowEventWatch close_watch(window, QEvent::Close, [&] { closed = true; });
        std::atomic<bool> closed_during_work{false};
        std::atomic<bool> ended{false};
        ASSERT_TRUE(way.queue());
        operations.scheduler().in_background(
            [&] { return closed_during_work = poll_until([&] { return closed.load(); }); },
            [&](std::optional<bool>) { ended = true; });
        EXPECT_TRUE(process_events_until([&] { return ended.load(); }));
        EXPECT_TRUE(closed_during_work);
        EXPECT_FALSE(window.isVisible());
    }
    QApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(WindowThreadTest, AClickWhoseThreadTheSystemRefusesIsDroppedAndLaterClicksWork) {
    std::atomic<bool> refuse{true};
    QtWindowParts refusing{window, {}, [&refuse](std::function<void()> run) {
                               if (refuse) return refuse_thread(run);
                               return start_thread(std::move(run));
                           }};
    std::mutex resolved_mutex;
    std::vector<Text> resolved;
    Workflows workflows;
    workflows.resolve_magnet = [&](RowLinks links) {
        const std::lock_guard lock(resolved_mutex);
        resolved.push_back(std::move(links.details));
    };
    EventHandlers handlers(window, refusing.parts(), state, std::move(workflows));
    show();
    for (const char* link :
         {"http://search.chenglan.example/d/1.html", "http://search.chenglan.example/d/2.html"}) {
        const int row = operations.view().list_add_row();
        operations.view().list_set_cell(row, 1, Text(link));
    }
    window.results().show_pending_rows();
    const auto double_click_row = [&](int row) {
        const ResultView& list = window.result_list();
        const QPoint where = list.visualRect(list.model()->index(row, 1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
    };
    const auto resolved_links = [&] {
        const std::lock_guard lock(resolved_mutex);
        return resolved;
    };

    double_click_row(0);
    refuse = false;
    double_click_row(1);
    EXPECT_TRUE(process_events_until([&] { return !resolved_links().empty(); }));
    EXPECT_EQ(resolved_links(), std::vector<Text>{Text("http://search.chenglan.example/d/2.html")});
}

// The program closes in order: what was posted to the window's thread is
// dropped, a worker waiting for the window wakes with WindowClosed, work in
// the background sees while_open() turn false, and close() returns once every
// thread has ended.
TEST_F(WindowThreadTest, CloseDropsWhatIsPostedWakesTheWorkersAndWaitsForEveryThread) {
    QtWindowParts closing{window, {}};
    std::atomic<bool> worker_in{false};
    std::atomic<bool> worker_told_closed{false};
    closing.scheduler().start_worker([&](const Text&) {
        try {
            for (;;) {
                closing.view().show_status(Text("busy"));
                worker_in = true;
            }
        } catch (const WindowClosed&) {
            worker_told_closed = true;
        }
    });
    std::atomic<bool> work_saw_close{false};
    bool then_made = false;
    closing.scheduler().in_background(
        [&work_saw_close, open = closing.scheduler().while_open()] {
            return work_saw_close = poll_until([&] { return !open(); });
        },
        [&](std::optional<bool>) { then_made = true; });
    ASSERT_TRUE(process_events_until([&] { return worker_in.load(); }));
    bool later_made = false;
    closing.scheduler().call_later(0, [&] { later_made = true; });

    closing.close();
    EXPECT_TRUE(worker_told_closed);
    EXPECT_TRUE(work_saw_close);
    QApplication::processEvents();
    EXPECT_FALSE(then_made);
    EXPECT_FALSE(later_made);
    EXPECT_FALSE(closing.scheduler().while_open()());
    bool late_call_refused = false;
    std::thread([&] {
        try {
            closing.view().show_status(Text("late"));
        } catch (const WindowClosed&) {
            late_call_refused = true;
        }
    }).join();
    EXPECT_TRUE(late_call_refused);
}

}  // namespace
