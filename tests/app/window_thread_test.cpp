// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's thread while a blocking run is under way elsewhere, and when
// the system has no thread to give; the user's ways out during a blocking
// run, what its work throws, and blocking work that calls the window.

#include "app/window_thread.h"

#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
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

void refuse_thread(const std::function<void()>&) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

class WindowThreadTest : public WindowFixture {
  protected:
    void show() {
        window.show_centred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Runs `call` on a worker and handles the window's events until it ends.
    void on_worker(const std::function<void()>& call) {
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            call();
            returned = true;
        });
        EXPECT_TRUE(process_events_until([&] { return returned.load(); }));
        worker.join();
    }

    // Off the window's thread: waits until the window's thread has handled
    // `count` more ticks of a timer that counts them in `ticks`.
    [[nodiscard]] bool ticks_pass(int count) const {
        const int from = ticks.load();
        return poll_until([&] { return ticks.load() >= from + count; });
    }

    std::atomic<int> ticks{0};
};

TEST_F(WindowThreadTest, ABlockingRunKeepsEventsGoingButHoldsInputAndWorkersUntilItEnds) {
    show();
    // Handled on the window's thread, as everything below but the work is.
    std::vector<QString> clicks;
    std::atomic<int> click_count{0};
    std::atomic<bool> click_now{false};
    std::atomic<bool> clicked{false};
    // Ends the connections below before what they capture.
    QObject connections;
    for (const char16_t* button : {u"按钮3", u"按钮2"}) {
        QObject::connect(find<QPushButton>(button), &QPushButton::clicked, &connections,
                         [&, button] {
                             clicks.push_back(QString::fromUtf16(button));
                             ++click_count;
                         });
    }
    // Asked for by the work, a post that reads the status once the window's
    // thread has handled what was posted before it: 1 as it was, 2 changed.
    std::atomic<bool> probe_now{false};
    std::atomic<int> probed{0};
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (click_now.exchange(false)) {
            clicked = queue_click(*find(u"按钮3")) && queue_click(*find(u"按钮2"));
        }
        if (probe_now.exchange(false)) {
            QMetaObject::invokeMethod(
                &window,
                [&] {
                    probed = find<QLabel>(u"透明标签1")->text() == QStringLiteral("工作") ? 2 : 1;
                },
                Qt::QueuedConnection);
        }
    });
    ticker.start(5);

    std::atomic<bool> worker_returned{false};
    std::thread worker;
    std::thread::id work_thread;
    bool events_went_on = false;
    bool input_waited = false;
    bool worker_waited = false;
    const bool done = operations.run_blocking([&] {
        work_thread = std::this_thread::get_id();
        events_went_on = ticks_pass(3);
        click_now = true;
        // A flush returns once the window's thread has taken every
        // window-system event queued before it, the clicks among them.
        input_waited = poll_until([&] { return clicked.load(); });
        QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
        input_waited = input_waited && click_count == 0;
        worker = std::thread([&] {
            operations.show_status(gbk("工作"));
            worker_returned = true;
        });
        // The worker's call is posted as it is queued, so the window's thread
        // has seen it by the time it handles a later post.
        worker_waited = poll_until([&] { return operations.waiting_calls() > 0; });
        probe_now = true;
        worker_waited = worker_waited && poll_until([&] { return probed != 0; }) && probed == 1 &&
                        !worker_returned;
    });

    EXPECT_TRUE(done);
    EXPECT_NE(work_thread, std::this_thread::get_id());
    EXPECT_TRUE(events_went_on);
    EXPECT_TRUE(input_waited);
    EXPECT_TRUE(worker_waited);
    EXPECT_TRUE(process_events_until([&] { return worker_returned && clicks.size() == 2; }));
    if (worker.joinable()) worker.join();
    EXPECT_EQ(clicks, (std::vector<QString>{QStringLiteral("按钮3"), QStringLiteral("按钮2")}));
    EXPECT_EQ(find<QLabel>(u"透明标签1")->text(), QStringLiteral("工作"));
}

bool queue_escape(QWidget& window) { return queue_key(window, Qt::Key_Escape); }

struct WayOutCase {
    const char* name;
    bool (*queue)(QWidget& window);
};

// The user's ways out get through a blocking run as the window system
// delivers them, ahead of a click made before them, which still waits. (That
// the closed window then ends the program is the shut-down test's part.)
TEST_F(WindowThreadTest, ACloseRequestOrEscClosesTheWindowDuringABlockingRunWhileClicksWait) {
    QApplication::setQuitOnLastWindowClosed(false);
    const WayOutCase cases[] = {{"close request", queue_close_request}, {"Esc", queue_escape}};
    for (const WayOutCase& test : cases) {
        SCOPED_TRACE(test.name);
        show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        std::atomic<int> clicks{0};
        std::atomic<bool> queued{false};
        std::atomic<bool> closed{false};
        QObject connections;
        QObject::connect(find<QPushButton>(u"按钮3"), &QPushButton::clicked, &connections,
                         [&] { ++clicks; });
        WindowEventWatch close_watch(window, QEvent::Close, [&] { closed = true; });

        bool closed_during_run = false;
        int clicks_during_run = -1;
        const bool done = operations.run_blocking([&] {
            // Made on the window's thread while the run is under way.
            QMetaObject::invokeMethod(
                &window, [&] { queued = queue_click(*find(u"按钮3")) && test.queue(window); },
                Qt::QueuedConnection);
            closed_during_run = poll_until([&] { return closed.load(); });
            clicks_during_run = clicks;
        });

        EXPECT_TRUE(done);
        EXPECT_TRUE(queued);
        EXPECT_TRUE(closed_during_run);
        EXPECT_EQ(clicks_during_run, 0);
        EXPECT_FALSE(window.isVisible());
    }
    QApplication::setQuitOnLastWindowClosed(true);
}

struct WhereCase {
    const char* name;
    bool from_worker;
    bool refused;
    enum { window_thread, calling_worker, thread_of_its_own } runs_on;
};

TEST_F(WindowThreadTest, ABlockingRunRunsInPlaceOnAWorkerOrWhenNoThreadCanBeHad) {
    QtWindowOperations refusing{window, {}, refuse_thread};
    const WhereCase cases[] = {
        {"window's thread", false, false, WhereCase::thread_of_its_own},
        {"window's thread, no thread to spare", false, true, WhereCase::window_thread},
        {"worker", true, false, WhereCase::calling_worker},
    };
    const std::thread::id window_thread = std::this_thread::get_id();
    for (const WhereCase& test : cases) {
        SCOPED_TRACE(test.name);
        WindowOperations& chosen = test.refused ? static_cast<WindowOperations&>(refusing)
                                                : static_cast<WindowOperations&>(operations);
        std::thread::id caller = window_thread;
        std::thread::id ran_on;
        const auto run = [&] {
            caller = std::this_thread::get_id();
            ran_on = chosen.run_blocking_for_result([] { return std::this_thread::get_id(); });
        };
        if (test.from_worker) {
            std::thread(run).join();
        } else {
            run();
        }
        switch (test.runs_on) {
            case WhereCase::window_thread:
                EXPECT_EQ(ran_on, window_thread);
                break;
            case WhereCase::calling_worker:
                EXPECT_NE(caller, window_thread);
                EXPECT_EQ(ran_on, caller);
                break;
            case WhereCase::thread_of_its_own:
                EXPECT_NE(ran_on, window_thread);
                EXPECT_NE(ran_on, std::thread::id());
                break;
        }
    }
}

TEST_F(WindowThreadTest, AClickWhoseThreadTheSystemRefusesIsDroppedAndLaterClicksWork) {
    std::atomic<bool> refuse{true};
    QtWindowOperations refusing{window, {}, [&refuse](std::function<void()> run) {
                                    if (refuse) refuse_thread(run);
                                    start_detached_thread(std::move(run));
                                }};
    std::mutex resolved_mutex;
    std::vector<Text> resolved;
    Workflows workflows;
    workflows.resolve_magnet = [&](Text link) {
        const std::lock_guard lock(resolved_mutex);
        resolved.push_back(std::move(link));
    };
    EventHandlers handlers(window, refusing, state, std::move(workflows));
    show();
    for (const char* link :
         {"http://search.chenglan.example/d/1.html", "http://search.chenglan.example/d/2.html"}) {
        const int row = operations.list_add_row();
        operations.list_set_cell(row, 1, Text(link));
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

TEST_F(WindowThreadTest, WhatBlockingWorkThrowsIsRethrownOnTheWindowsThreadOnBothPaths) {
    QtWindowOperations refusing{window, {}, refuse_thread};
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "run in place, no thread to spare" : "run on its own thread");
        WindowOperations& chosen = refused ? static_cast<WindowOperations&>(refusing)
                                           : static_cast<WindowOperations&>(operations);
        EXPECT_THROW((void)chosen.run_blocking([] { throw std::bad_alloc(); }), std::bad_alloc);
        // The run let go of the queue: a worker's call gets in.
        on_worker([&] { chosen.show_status(gbk("之后")); });
        EXPECT_EQ(find<QLabel>(u"透明标签1")->text(), QStringLiteral("之后"));
    }
}

// A window call from blocking work would wait for the window's thread, which
// waits for the work: it fails at once instead, on either path. Debug builds
// assert; others throw, and the throw reaches the window's thread.
TEST_F(WindowThreadTest, AWindowCallFromBlockingWorkFailsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QtWindowOperations refusing{window, {}, refuse_thread};
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "run in place, no thread to spare" : "run on its own thread");
        WindowOperations& chosen = refused ? static_cast<WindowOperations&>(refusing)
                                           : static_cast<WindowOperations&>(operations);
        const auto misuse = [&chosen] {
            (void)chosen.run_blocking([&chosen] { chosen.show_status(gbk("不该")); });
        };
#ifdef QT_NO_DEBUG
        EXPECT_THROW(misuse(), std::logic_error);
#else
        EXPECT_DEATH(misuse(), "must not use the window");
#endif
    }
}

TEST_F(WindowThreadTest, RunBlockingOffTheWindowsThreadIsCaughtInDebugBuilds) {
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "the check is an assertion";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WindowThread window_thread(window);
    EXPECT_DEATH(
        std::thread([&] { (void)window_thread.run_blocking([] {}, start_detached_thread); }).join(),
        "off the window's thread");
#endif
}

}  // namespace
