// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_work_scheduler.h"

#include <chrono>
#include <thread>
#include <utility>

#include "app/free_memory.h"
#include "app/main_window.h"
#include "app/result_model.h"
#include "app/window_thread.h"

namespace {

// The posted form of a background run's `then`: run once on the window's
// thread, and let go of there with all it holds, whichever thread lets go
// of `then` last.
std::function<void()> once_on_window_thread(std::shared_ptr<std::function<void()>> then) {
    return [then = std::move(then)] { std::exchange(*then, nullptr)(); };
}

// A crew thread's, once the work is done: hands `then` to the window's
// thread. A command waits for it, and ends only there, so `then` must not be
// lost: a post refused for want of memory keeps it here and is made again a
// little later, until one goes through or the program closes, after which
// no `then` is made.
void hand_over(WindowThread& window_thread, const std::atomic<bool>& open,
               const std::shared_ptr<std::function<void()>>& then) {
    for (;;) {
        try {
            window_thread.post(once_on_window_thread(then));
            return;
        } catch (...) {
            // Out of memory, all but surely.
            if (!open) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

QtWorkScheduler::QtWorkScheduler(MainWindow& window, WindowThread& window_thread,
                                 const std::shared_ptr<std::atomic<bool>>& open,
                                 ThreadStarter start)
    : window_(window), window_thread_(window_thread), open_(open), crew_(std::move(start)) {}

void QtWorkScheduler::join_threads() { crew_.join_all(); }

std::function<bool()> QtWorkScheduler::while_open() {
    return [open = open_] { return open->load(); };
}

void QtWorkScheduler::start_worker(std::function<void(Text)> workflow, Text argument) {
    try {
        crew_.start([workflow = std::move(workflow), argument = std::move(argument)]() mutable {
            try {
                workflow(std::move(argument));
            } catch (...) {
                // Each workflow shows its own failure; what still escapes it,
                // WindowClosed at close among them, must not end the process
                // from this thread.
            }
            // The end of a run: what a big page took while it was read and
            // matched is free now, on this worker's thread.
            give_back_free_memory();
        });
    } catch (...) {
        // The system has no thread to spare: the click that wanted one is
        // dropped. Let out of the window's event handler, the error would end
        // the program.
    }
}

void QtWorkScheduler::run_exclusive(const std::function<void()>& steps) {
    // A block of steps is a batch of its own: the view hears of its rows as
    // soon as it ends instead of when the next batch falls due.
    window_thread_.call([&] {
        steps();
        window_.results().show_pending_rows();
    });
}

void QtWorkScheduler::call_later(int milliseconds, std::function<void()> call) {
    window_thread_.post(std::move(call), milliseconds);
}

void QtWorkScheduler::start_background(std::function<void()> work, std::function<void()> then) {
    auto finish = std::make_shared<std::function<void()>>(std::move(then));
    try {
        crew_.start(
            [&window_thread = window_thread_, open = open_, work = std::move(work), finish] {
                work();
                // What a big page took while it was read and matched is free now.
                give_back_free_memory();
                hand_over(window_thread, *open, finish);
            });
    } catch (...) {
        // No thread to be had: the run ends as one whose work failed. Should
        // even this post fail, the caller, on the window's thread, hears it.
        window_thread_.post(once_on_window_thread(finish));
    }
}
