// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "app/thread_crew.h"

// One thread of the program's own that makes jobs one after another, in the
// order they were posted: work that must never overlap with itself, such as
// the changes of one person's files. The thread starts with the first job
// posted, so a worker that is never given one costs nothing.
//
// Closing waits for the jobs posted before it, within a bound; past it the
// jobs not yet begun are dropped, and giving_up() tells the one under way to
// stop waiting for whatever it waits for.
class OrderedWorker {
  public:
    using Job = std::function<void()>;

    explicit OrderedWorker(ThreadStarter start = start_thread);
    // Closes without waiting for the jobs not yet begun.
    ~OrderedWorker();
    OrderedWorker(const OrderedWorker&) = delete;
    OrderedWorker& operator=(const OrderedWorker&) = delete;

    // The owner's thread: `job` is made after every job posted before it.
    // Throws what the starter throws when no thread can be had; `job` is not
    // queued then. Once closing has begun, `job` is dropped unmade.
    void post(Job job);

    // Any thread: whether closing has stopped waiting for the job under way.
    [[nodiscard]] bool giving_up() const { return giving_up_; }

    // The owner's thread: waits until the jobs posted so far have been made,
    // or `bound` has passed; then drops those not yet begun, lets the one
    // under way end and joins the thread. Gives whether every job was made.
    // Nothing is posted afterwards.
    bool close(std::chrono::milliseconds bound);

  private:
    // The worker's thread: makes the jobs in order until closed.
    void run();

    ThreadStarter start_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Under the lock: the jobs not yet begun, whether one is under way, and
    // the close's progress.
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool closing_ = false;
    std::atomic<bool> giving_up_{false};
    // The owner's thread's: joinable from the first job posted until close().
    std::thread thread_;
};
