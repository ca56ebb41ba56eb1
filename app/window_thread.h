// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

class QObject;
class QThread;

// Starts a detached thread that runs `run`. Throws std::system_error when the
// system refuses a thread.
using ThreadStarter = std::function<void(std::function<void()> run)>;
void start_detached_thread(std::function<void()> run);

// Carries calls from any thread to the window's thread.
//
// A call made on the window's thread runs at once. A call from another thread
// is queued; the window's thread runs the queue in order from its event loop,
// and the calling thread blocks until its call has run. Since every caller
// waits for its own call, one thread's calls take effect in the order issued.
//
// While the window's thread is inside run_exclusive, queued calls stay queued
// even if the steps let events through (a wait with events, a message box):
// the steps see no other thread's operation in between.
//
// A call that throws on the window's thread throws in its caller, whichever
// thread that is. A call from inside the work of run_blocking is refused at
// once (see run_blocking).
class WindowThread {
  public:
    // `context` lives on the window's thread, which runs the queue.
    explicit WindowThread(QObject& context);
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    [[nodiscard]] bool is_current() const;

    // Runs `call` on the window's thread and returns when it has run; what
    // it throws is rethrown here.
    void call(const std::function<void()>& call);

    template <class Call>
    auto call_for_result(Call&& call) -> std::invoke_result_t<Call&> {
        std::invoke_result_t<Call&> result{};
        this->call([&] { result = call(); });
        return result;
    }

    void run_exclusive(const std::function<void()>& steps);

    // Window's thread only: runs `work` on a thread from `start_thread` while
    // this thread goes on handling every event but user input, which waits,
    // in order, for the next loop that takes it (see InputHold); a close
    // request and Esc still get through. The queue is held meanwhile, as in
    // run_exclusive, so to workers this thread is busy with `work`.
    //
    // Returns true once `work` is done, and rethrows here what it threw.
    // Returns false at once when the application leaves its loops meanwhile
    // (the window was closed): `work` then finishes on its own thread, and it
    // owns what it uses, so nothing it touches goes away under it. A thread
    // that cannot be started leaves `work` to run here, with the window still
    // until it is done.
    //
    // `work` must not use the window: the window's thread waits for it, so a
    // window call from it could never be carried out. Such a call fails at
    // once instead, with an assertion in a debug build and std::logic_error
    // otherwise.
    [[nodiscard]] bool run_blocking(std::function<void()> work, const ThreadStarter& start_thread);

    // How many other threads' calls wait to be run, held or not. Tests learn
    // from it that a worker's call is queued.
    [[nodiscard]] std::size_t waiting_calls();

  private:
    // Window's thread: holds the queue for its lifetime; holds nest.
    class QueueHold {
      public:
        explicit QueueHold(WindowThread& owner);
        ~QueueHold();
        QueueHold(const QueueHold&) = delete;
        QueueHold& operator=(const QueueHold&) = delete;

      private:
        WindowThread& owner_;
    };

    // Window's thread: runs `steps` with the queue held.
    void hold_queue_during(const std::function<void()>& steps);
    void run_queue();
    // The next queued call, or null when the queue is empty or held.
    [[nodiscard]] const std::function<void()>* take_next();
    void post_run_queue();

    QThread* thread_;
    // Lives on the window's thread; the posted runs of the queue go to it,
    // and go away with it.
    std::unique_ptr<QObject> runner_;
    std::mutex queue_mutex_;
    // Each entry belongs to a caller that blocks until it has run, so it stays
    // valid while queued.
    std::deque<const std::function<void()>*> queue_;
    // Touched on the window's thread only.
    int exclusive_depth_ = 0;
};
