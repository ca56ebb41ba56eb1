// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "search/work_scheduler.h"

// A scheduler whose window's thread is the test's: what the workflows hand
// to it (call_later, and what follows background work) waits in a list until
// the test runs it with run_posted(), on a clock of its own that moves only
// there. Background work runs at once on the calling thread, unless held:
// held work finishes when, and in the order, the test says. Workers are
// real threads, joined by join_workers(). Thread-safe.
class RecordingScheduler : public WorkScheduler {
  public:
    ~RecordingScheduler() override { join_workers(); }

    void start_worker(std::function<void(Text)> workflow, Text argument) override {
        const std::lock_guard lock(mutex_);
        if (hold_workers_) {
            held_.emplace_back(std::move(workflow), std::move(argument));
            return;
        }
        workers_.emplace_back(std::move(workflow), std::move(argument));
    }
    void run_exclusive(const std::function<void()>& steps) override {
        const std::lock_guard lock(exclusive_);
        steps();
    }
    void call_later(int milliseconds, std::function<void()> call) override {
        const std::lock_guard lock(mutex_);
        if (milliseconds > 0) delays_.push_back(milliseconds);
        posted_.push_back({now_ + std::max(milliseconds, 0), next_order_++, std::move(call)});
    }
    std::function<bool()> while_open() override {
        return [open = open_] { return open->load(); };
    }
    // The program begins to close: while_open() turns false.
    void close() { *open_ = false; }

    // The window's thread: makes the posted calls in the order they fall
    // due, those they post included, moving the clock to each; with
    // `until`, only those due within that many milliseconds from now.
    void run_posted(std::optional<int> until = std::nullopt) {
        long limit = std::numeric_limits<long>::max();
        if (until) {
            const std::lock_guard lock(mutex_);
            limit = now_ + *until;
        }
        while (std::function<void()> call = take_posted(limit)) call();
        if (!until) return;
        const std::lock_guard lock(mutex_);
        now_ = limit;
    }
    std::size_t posted() const {
        const std::lock_guard lock(mutex_);
        return posted_.size();
    }
    // The delays asked of call_later, in order.
    std::vector<int> delays() const {
        const std::lock_guard lock(mutex_);
        return delays_;
    }

    // From now on background work is kept, not run, until the test lets it
    // finish with finish_background().
    void hold_background() {
        const std::lock_guard lock(mutex_);
        hold_background_ = true;
    }
    // Runs the held background work of that index (from 0, in the order of
    // those still held; the oldest by default) on the calling thread and
    // posts what follows it. False when there is no such work.
    bool finish_background(std::size_t index = 0) {
        Background held;
        {
            const std::lock_guard lock(mutex_);
            if (index >= held_background_.size()) return false;
            held = std::move(held_background_[index]);
            held_background_.erase(held_background_.begin() + static_cast<std::ptrdiff_t>(index));
        }
        held.first();
        call_later(0, std::move(held.second));
        return true;
    }
    std::size_t held_background() const {
        const std::lock_guard lock(mutex_);
        return held_background_.size();
    }

    // From now on start_worker keeps each worker instead of starting it, so
    // that a test decides when, and in which order, they get going.
    void hold_workers() {
        const std::lock_guard lock(mutex_);
        hold_workers_ = true;
    }
    // Starts the held worker of that index (from 0, in the order they were
    // handed over); join_workers() joins it.
    void start_held_worker(std::size_t index) {
        const std::lock_guard lock(mutex_);
        auto& [workflow, argument] = held_.at(index);
        workers_.emplace_back(std::move(workflow), std::move(argument));
    }
    std::size_t held_workers() const {
        const std::lock_guard lock(mutex_);
        return held_.size();
    }
    void join_workers() {
        std::vector<std::thread> workers;
        {
            const std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& worker : workers) worker.join();
    }

  protected:
    void start_background(std::function<void()> work, std::function<void()> then) override {
        {
            const std::lock_guard lock(mutex_);
            if (hold_background_) {
                held_background_.emplace_back(std::move(work), std::move(then));
                return;
            }
        }
        work();
        call_later(0, std::move(then));
    }

  private:
    using Background = std::pair<std::function<void()>, std::function<void()>>;
    struct Posted {
        long due;
        long order;
        std::function<void()> call;
        bool operator<(const Posted& other) const {
            return due != other.due ? due < other.due : order < other.order;
        }
    };

    // The next call due by `limit`, taken off the list with the clock moved
    // to it; empty when there is none.
    std::function<void()> take_posted(long limit) {
        const std::lock_guard lock(mutex_);
        auto next = std::min_element(posted_.begin(), posted_.end());
        if (next == posted_.end() || next->due > limit) return {};
        now_ = next->due;
        std::function<void()> call = std::move(next->call);
        posted_.erase(next);
        return call;
    }

    mutable std::mutex mutex_;
    // Kept apart from mutex_ so that the steps inside can call the scheduler.
    std::mutex exclusive_;
    std::vector<Posted> posted_;
    std::vector<int> delays_;
    // Moved by run_posted only.
    long now_ = 0;
    long next_order_ = 0;
    bool hold_background_ = false;
    std::vector<Background> held_background_;
    std::vector<std::thread> workers_;
    bool hold_workers_ = false;
    std::vector<std::pair<std::function<void(Text)>, Text>> held_;
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};
