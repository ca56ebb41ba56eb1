// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>

class QObject;
class QThread;

// What a call from another thread meets once the window's thread has closed
// its door: the call was not made.
class WindowClosed : public std::runtime_error {
  public:
    WindowClosed() : std::runtime_error("the window has closed") {}
};

// Carries calls from any thread to the window's thread, whose event loop
// makes them in the order they were posted, until it closes.
class WindowThread {
  public:
    // `context` lives on the window's thread.
    explicit WindowThread(QObject& context);
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    [[nodiscard]] bool is_current() const;

    // Runs `call` on the window's thread and returns when it has run; what
    // it throws is rethrown here. On the window's thread it runs at once;
    // from another thread it waits its turn in the loop, so one thread's
    // calls take effect in the order issued. Throws WindowClosed when the
    // call cannot be made any more.
    void call(const std::function<void()>& call);

    template <class Call>
    auto call_for_result(Call&& call) -> std::invoke_result_t<Call&> {
        std::invoke_result_t<Call&> result{};
        this->call([&] { result = call(); });
        return result;
    }

    // Any thread: the window's thread makes `call` from its loop after
    // `milliseconds` (0 or less: when the loop gets to it); returns at once.
    // `call` must own what it uses. What it throws stops there: nobody waits
    // for it, and let into Qt's loop it would end the program. A call not
    // made by the time of close() is never made. Throws std::bad_alloc when
    // memory is short; nothing is posted then, and `call` is gone.
    void post(std::function<void()> call, int milliseconds = 0);

    // Window's thread, once its loop has ended: no call is made any more.
    // The calls waiting are dropped, and the threads that wait for them
    // get WindowClosed.
    void close();

  private:
    // Window's thread: makes the calls queued so far, in order.
    void run_queue();

    QThread* thread_;
    // Lives on the window's thread; the posted runs of the queue go to it,
    // and go away with it.
    std::unique_ptr<QObject> runner_;
    // The calls on their way to the window's thread. They pass through this
    // queue, under this lock, rather than inside Qt's posted events alone, so
    // that what a call captures is handed over in plain sight of the thread
    // sanitizer, which cannot see Qt's own locks.
    std::mutex queue_mutex_;
    std::deque<std::function<void()>> queue_;
    std::atomic<bool> closed_{false};
};
