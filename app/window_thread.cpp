// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_thread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <exception>
#include <future>

WindowThread::WindowThread(QObject& context)
    : thread_(context.thread()), runner_(std::make_unique<QObject>()) {
    runner_->moveToThread(thread_);
}

WindowThread::~WindowThread() { close(); }

bool WindowThread::is_current() const { return QThread::currentThread() == thread_; }

void WindowThread::call(const std::function<void()>& call) {
    if (is_current()) {
        call();
        return;
    }
    // Owned by the posted call alone: when that is dropped unmade, the
    // promise goes with it and the wait below ends, broken.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> made = done->get_future();
    // Runs on the window's thread, where a throw would escape into Qt's
    // event loop and leave this caller waiting for good: it comes back here.
    post([&call, done = std::move(done)] {
        try {
            call();
        } catch (...) {
            done->set_exception(std::current_exception());
            return;
        }
        done->set_value();
    });
    try {
        made.get();
    } catch (const std::future_error&) {
        throw WindowClosed();
    }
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
        // The timer is started on the window's thread, which owns the runner;
        // a timer still running at close is not made.
        guarded = [this, guarded = std::move(guarded), milliseconds] {
            QTimer::singleShot(milliseconds, Qt::PreciseTimer, runner_.get(), [this, guarded] {
                if (!closed_) guarded();
            });
        };
    }
    const std::lock_guard lock(queue_mutex_);
    if (closed_) return;
    queue_.push_back(std::move(guarded));
    // Posted under the lock: the window's thread cannot take this call, run
    // it and let the window go before the post is done with it, so a call
    // that has returned no longer touches the window.
    try {
        QMetaObject::invokeMethod(
            runner_.get(), [this] { run_queue(); }, Qt::QueuedConnection);
    } catch (...) {
        // No memory for the event: a call left in the queue would run only
        // with some later post, or twice if the caller posts it again.
        queue_.pop_back();
        throw;
    }
}

void WindowThread::close() {
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(queue_mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
    // Dropped here, outside the lock: their waiting callers wake up.
}

void WindowThread::run_queue() {
    for (;;) {
        std::function<void()> next;
        {
            const std::lock_guard lock(queue_mutex_);
            if (queue_.empty() || closed_) return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next();
    }
}
