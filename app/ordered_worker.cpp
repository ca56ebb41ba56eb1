// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ordered_worker.h"

#include <utility>

OrderedWorker::OrderedWorker(ThreadStarter start) : start_(std::move(start)) {}

OrderedWorker::~OrderedWorker() { close(std::chrono::milliseconds{0}); }

void OrderedWorker::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        if (closing_) return;
        // The thread waits for this lock before it looks at the queue.
        if (!thread_.joinable()) thread_ = start_([this] { run(); });
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void OrderedWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || closing_; });
        if (giving_up_) {
            // Let go of outside the lock: what a job holds may take a while
            // to free.
            const std::deque<Job> dropped = std::exchange(jobs_, {});
            lock.unlock();
            return;
        }
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

bool OrderedWorker::close(std::chrono::milliseconds bound) {
    bool all_made = true;
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        changed_.notify_all();
        if (!changed_.wait_for(lock, bound, [this] { return jobs_.empty() && !busy_; })) {
            giving_up_ = true;
            all_made = false;
        }
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return all_made;
}
