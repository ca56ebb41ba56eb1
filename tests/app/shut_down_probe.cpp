// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's real run with workers that keep calling into the window, and
// a window that closes under them. Started by the shut-down test.
//
//   shut_down_probe [--during-fetch | --escape-during-fetch]
//
// The window is closed as a person closes it: a close request as the close
// box or Alt+F4 sends it, or Esc. --during-fetch closes it while a paging
// run's minute-long fetch is under way, and --escape-during-fetch closes it
// there with Esc. Prints the number of window operations the workers had had
// carried out when it closed, and "fetch begun" once a fetch is under way.

#include <QApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <thread>

#include "app/main_window.h"
#include "app/program.h"
#include "search/window_operations.h"
#include "window_input.h"

namespace {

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

void count_call(const std::function<void()>& start_closing) {
    if (calls_carried_out.fetch_add(1) == 0) {
        QMetaObject::invokeMethod(qApp, start_closing, Qt::QueuedConnection);
    }
}

void start_busy_workers(WindowOperations& window, const std::function<void()>& start_closing) {
    for (int worker = 0; worker < 3; ++worker) {
        window.start_worker([&window, start_closing](Text) {
            for (;;) {
                const int row = window.list_add_row();
                window.list_set_cell(row, 0, Text("row"));
                window.show_status(window.list_cell(row, 0));
                count_call(start_closing);
            }
        });
    }
    window.start_worker([&window, start_closing](Text) {
        for (;;) {
            window.run_exclusive([&window] { window.list_clear(); });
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
        if (mode.empty()) {
            close_window(mode);
            return;
        }
        // Esc closes only the active window.
        main_window()->activateWindow();
        QTimer::singleShot(100, [mode] { close_window(mode); });
        main_window()->findChild<QPushButton*>(QStringLiteral("按钮3"))->click();
    });
}

}  // namespace

// A paging run whose fetch takes a minute, as a site that drips does.
void fetch_for_a_minute(WindowOperations& window) {
    window.run_in_background(
        [] {
            std::printf("fetch begun\n");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::minutes(1));
        },
        [] {});
}

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    run_program(argc, argv, {}, [mode](WindowOperations& window, ProgramState&) {
        Workflows workflows;
        workflows.check_update = [&window, mode](const std::function<void()>& done) {
            QTimer::singleShot(50, [&window, mode] {
                start_busy_workers(window, [mode] { start_closing(mode); });
            });
            done();
        };
        // The page never comes in: its rows are never said to be in.
        workflows.load_page = [&window, mode](int, int, const Text&, const std::function<void()>&) {
            if (mode.ends_with("during-fetch")) fetch_for_a_minute(window);
        };
        return workflows;
    });
}
