// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_thread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <exception>
#include <future>
#include <thread>

void start_detached_thread(std::function<void()> run) { std::thread(std::move(run)).detach(); }

WindowThread::WindowThread(QObject& context)
    : thread_(context.thread()), runner_(std::make_unique<QObject>()) {
    runner_->moveToThread(thread_);
}

WindowThread::~WindowThread() = default;

bool WindowThread::is_current() const { return QThread::currentThread() == thread_; }

void WindowThread::call(const std::function<void()>& call) {
    if (is_current()) {
        call();
        return;
    }
    std::promise<void> done;
    // Runs on the window's thread, where a throw would escape into Qt's
    // event loop and leave this caller waiting for good: it comes back here.
    post([&] {
        try {
            call();
        } catch (...) {
            done.set_exception(std::current_exception());
            return;
        }
        done.set_value();
    });
    // At shut-down the loop may never run this call; the process then ends
    // with the caller still waiting here, which is harmless.
    done.get_future().get();
}

void WindowThread::post(std::function<void()> call, int milliseconds) {
    std::function<void()> guarded = [call = std::move(call)] {
        try {
            call();
        } catch (...) {
            // The posted work said what it could; the loop must go on.
        }
    };
    if (milliseconds > 0) {
        // The timer is started on the window's thread, which owns the runner.
        guarded = [runner = runner_.get(), guarded = std::move(guarded), milliseconds] {
            QTimer::singleShot(milliseconds, Qt::PreciseTimer, runner, guarded);
        };
    }
    const std::lock_guard lock(queue_mutex_);
    queue_.push_back(std::move(guarded));
    // Posted under the lock: the window's thread cannot take this call, run
    // it and let the window go before the post is done with it, so a call
    // that has returned no longer touches the window.
    QMetaObject::invokeMethod(
        runner_.get(), [this] { run_queue(); }, Qt::QueuedConnection);
}

void WindowThread::run_queue() {
    for (;;) {
        std::function<void()> next;
        {
            const std::lock_guard lock(queue_mutex_);
            if (queue_.empty()) return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next();
    }
}
