// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's real run with workers that keep calling into the window, and
// a window that closes under them. Started by the shut-down test.
//
//   shut_down_probe [--during-fetch | --escape-during-fetch | --during-hand-off]
//
// The window is closed as a person closes it: a close request as the close
// box or Alt+F4 sends it, or Esc. --during-fetch closes it while 下一页's
// page is held by a loopback site for a minute, and --escape-during-fetch
// closes it there with Esc. --during-hand-off closes it while a worker waits
// for the xdg-open first on PATH to answer. Prints the number of window
// operations the workers had had carried out when it closed, "fetch begun"
// once the site has the page's request, and "closed in N ms": from the end of
// the window's loop to the end of the run, every thread of ours joined.

#include <QApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "app/main_window.h"
#include "app/program.h"
#include "search/desktop.h"
#include "search/entry_points.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "test_site.h"
#include "window_input.h"

namespace {

using Clock = std::chrono::steady_clock;

MainWindow* main_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget)) return window;
    }
    return nullptr;
}

// Window operations the workers have had carried out. The first one starts
// the closing steps, so the window always closes under workers that have
// reached it, however slowly the window came up.
std::atomic<int> calls_carried_out{0};
// Written on the window's thread as its loop ends; read after the run.
Clock::time_point loop_ended_at;

void count_call(const std::function<void()>& start_closing) {
    if (calls_carried_out.fetch_add(1) == 0) {
        QMetaObject::invokeMethod(qApp, start_closing, Qt::QueuedConnection);
    }
}

// They run until the window takes no call any more: the call then throws,
// which ends them.
void start_busy_workers(WindowView& view, WorkScheduler& scheduler,
                        const std::function<void()>& start_closing) {
    for (int worker = 0; worker < 3; ++worker) {
        scheduler.start_worker([&view, start_closing](Text) {
            for (;;) {
                const int row = view.list_add_row();
                view.list_set_cell(row, 0, Text("row"));
                view.show_status(view.list_cell(row, 0));
                count_call(start_closing);
            }
        });
    }
    scheduler.start_worker([&view, &scheduler, start_closing](Text) {
        for (;;) {
            scheduler.run_exclusive([&view] { view.list_clear(); });
            count_call(start_closing);
        }
    });
}

void close_window(std::string_view mode) {
    std::printf("calls %d\n", calls_carried_out.load());
    std::fflush(stdout);
    if (mode == "--escape-during-fetch") {
        queue_key(*main_window(), Qt::Key_Escape);
    } else if (!queue_close_request(*main_window())) {
        std::_Exit(2);
    }
}

// Window's thread: the workers go on for a while before the window closes.
void start_closing(std::string_view mode) {
    QTimer::singleShot(350, [mode] {
        if (!mode.ends_with("during-fetch")) {
            close_window(mode);
            return;
        }
        // Esc closes only the active window.
        main_window()->activateWindow();
        main_window()->findChild<QPushButton*>(QStringLiteral("按钮3"))->click();
        QTimer::singleShot(100, [mode] { close_window(mode); });
    });
}

// A site that takes a minute over every page, as a site that drips does.
test_site::Reply held_for_a_minute() {
    std::printf("fetch begun\n");
    std::fflush(stdout);
    test_site::Reply reply = test_site::page(std::string(600, 'x'));
    reply.piece_size = 10;
    reply.piece_delay = std::chrono::seconds(1);
    return reply;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    test_site::TestSite site([](const test_site::Request&) { return held_for_a_minute(); });
    site.start();
    const int exit_code = run_program(
        argc, argv, {}, {}, [&site, mode](const WindowParts& window, ProgramState& state) {
            Workflows workflows = make_workflows(
                window, state,
                {.search_roots = {Text(site.url(""))}, .notice_page = Text(site.url("/notice"))});
            QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                             [] { loop_ended_at = Clock::now(); });
            workflows.check_update = [window, mode](const std::function<void()>& done) {
                QTimer::singleShot(50, [window, mode] {
                    start_busy_workers(window.view, window.scheduler,
                                       [mode] { start_closing(mode); });
                    if (mode == "--during-hand-off") {
                        window.scheduler.start_worker([&desktop = window.desktop](Text) {
                            (void)desktop.open_address(Text("magnet:?xt=urn:btih:ABC"));
                        });
                    }
                });
                done();
            };
            return workflows;
        });
    const auto closing =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - loop_ended_at);
    std::printf("closed in %lld ms\n", static_cast<long long>(closing.count()));
    std::fflush(stdout);
    site.stop();
    return exit_code;
}
