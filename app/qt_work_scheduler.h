// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "app/thread_crew.h"
#include "search/work_scheduler.h"

class MainWindow;
class WindowThread;

// The running of the workflows' work: workers and background work on threads
// of its own crew, and calls made by the window's thread. start_worker and
// in_background only start a thread of the crew, call_later only posts the
// call; run_exclusive is carried out on the window's thread.
class QtWorkScheduler final : public WorkScheduler {
  public:
    // `window_thread` and `open` belong to whoever closes the program (see
    // QtWindowParts), and must outlive this scheduler; `open` is true until
    // the program begins to close. Threads come from `start`.
    QtWorkScheduler(MainWindow& window, WindowThread& window_thread,
                    const std::shared_ptr<std::atomic<bool>>& open, ThreadStarter start);
    QtWorkScheduler(const QtWorkScheduler&) = delete;
    QtWorkScheduler& operator=(const QtWorkScheduler&) = delete;

    void start_worker(std::function<void(Text)> workflow, Text argument = {}) override;
    void run_exclusive(const std::function<void()>& steps) override;
    void call_later(int milliseconds, std::function<void()> call) override;
    [[nodiscard]] std::function<bool()> while_open() override;

    // Any thread but the crew's, once `open` is false and the window's thread
    // takes no call: waits for the crew's threads, which end soon.
    void join_threads();

  protected:
    void start_background(std::function<void()> work, std::function<void()> then) override;

  private:
    MainWindow& window_;
    WindowThread& window_thread_;
    // The closures that outlive a call (the crew's runs, the transfers'
    // checks) keep a copy of this pointer, not a reference to it.
    const std::shared_ptr<std::atomic<bool>>& open_;
    ThreadCrew crew_;
};
