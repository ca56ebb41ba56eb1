// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "search/window_operations.h"
#include "text_printer.h"

// A stand-in for the main window that keeps what a person would see: the
// statuses in the order shown, the list, the controls' texts and visibility,
// the message boxes, every hand-off to the desktop and what went to the
// clipboard. Thread-safe; workers it starts are joined by join_workers().
//
// Its window's thread is the test's: what the workflows hand to it
// (call_later, and what follows background work) waits in a list until the
// test runs it with run_posted(), on a clock of its own that moves only
// there. Background work runs at once on the calling thread, unless held:
// held work finishes when, and in the order, the test says.
class RecordingWindow : public WindowOperations {
  public:
    struct Row {
        Text title;
        Text address;
        friend bool operator==(const Row&, const Row&) = default;
    };

    ~RecordingWindow() override { join_workers(); }

    void show_status(const Text& text) override {
        std::lock_guard lock(mutex_);
        statuses_.push_back(text);
    }
    void set_text(Control control, const Text& text) override {
        std::lock_guard lock(mutex_);
        texts_[control] = text;
    }
    Text get_text(Control control) override {
        std::lock_guard lock(mutex_);
        return texts_[control];
    }
    void set_visible(Control control, bool visible) override {
        std::lock_guard lock(mutex_);
        visible_[control] = visible;
        events_.push_back("visible");
    }
    void list_clear() override {
        std::lock_guard lock(mutex_);
        rows_.clear();
    }
    int list_add_row() override {
        std::lock_guard lock(mutex_);
        rows_.emplace_back();
        return static_cast<int>(rows_.size()) - 1;
    }
    void list_set_cell(int row, int column, const Text& text) override {
        std::lock_guard lock(mutex_);
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        (column == 0 ? rows_[row].title : rows_[row].address) = text;
    }
    Text list_cell(int row, int column) override {
        std::lock_guard lock(mutex_);
        if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 1) return {};
        return column == 0 ? rows_[row].title : rows_[row].address;
    }
    int list_selected_row() override { return -1; }
    void message_box(const Text& text) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(text);
        events_.push_back("message");
    }
    void start_worker(std::function<void(Text)> workflow, Text argument) override {
        std::lock_guard lock(mutex_);
        if (hold_workers_) {
            held_.emplace_back(std::move(workflow), std::move(argument));
            return;
        }
        workers_.emplace_back(std::move(workflow), std::move(argument));
    }
    void run_exclusive(const std::function<void()>& steps) override {
        std::lock_guard lock(exclusive_);
        steps();
    }
    void call_later(int milliseconds, std::function<void()> call) override {
        std::lock_guard lock(mutex_);
        if (milliseconds > 0) delays_.push_back(milliseconds);
        posted_.push_back({now_ + std::max(milliseconds, 0), next_order_++, std::move(call)});
    }
    std::function<bool()> while_open() override {
        return [open = open_] { return open->load(); };
    }
    void set_busy(bool busy) override {
        std::lock_guard lock(mutex_);
        busy_ = busy;
        events_.push_back(busy ? "busy" : "idle");
    }
    std::uint64_t statuses_shown() override {
        std::lock_guard lock(mutex_);
        return statuses_.size();
    }
    void shell_open(const Text& address) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(address);
        events_.push_back("shell_open");
    }
    HandOff open_address(const Text& address) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(address);
        return {.taken = links_taken_, .failed_later = failed_later_};
    }
    // From now on no program takes a magnet link handed over.
    void refuse_links() {
        std::lock_guard lock(mutex_);
        links_taken_ = false;
    }
    // From now on a link counts as taken while its handler still runs, and
    // `failed_later` tells, on the worker, how the handler ended.
    void take_links_pending(std::function<bool()> failed_later) {
        std::lock_guard lock(mutex_);
        links_taken_ = true;
        failed_later_ = std::move(failed_later);
    }
    // The program begins to close: while_open() turns false.
    void close() { *open_ = false; }
    void set_clipboard(const Text& text) override {
        std::lock_guard lock(mutex_);
        copied_.push_back(text);
    }

    // The window's thread: makes the posted calls in the order they fall
    // due, those they post included, moving the clock to each; with
    // `until`, only those due within that many milliseconds from now.
    void run_posted(std::optional<int> until = std::nullopt) {
        long limit = std::numeric_limits<long>::max();
        if (until) {
            std::lock_guard lock(mutex_);
            limit = now_ + *until;
        }
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard lock(mutex_);
                auto next = std::min_element(posted_.begin(), posted_.end());
                if (next == posted_.end() || next->due > limit) break;
                now_ = next->due;
                call = std::move(next->call);
                posted_.erase(next);
            }
            call();
        }
        if (!until) return;
        std::lock_guard lock(mutex_);
        now_ = limit;
    }
    std::size_t posted() const {
        std::lock_guard lock(mutex_);
        return posted_.size();
    }
    // From now on background work is kept, not run, until the test lets it
    // finish with finish_background().
    void hold_background() {
        std::lock_guard lock(mutex_);
        hold_background_ = true;
    }
    // Runs the held background work of that index (from 0, in the order of
    // those still held; the oldest by default) on the calling thread and
    // posts what follows it. False when there is no such work.
    bool finish_background(std::size_t index = 0) {
        std::pair<std::function<void()>, std::function<void()>> held;
        {
            std::lock_guard lock(mutex_);
            if (index >= held_background_.size()) return false;
            held = std::move(held_background_[index]);
            held_background_.erase(held_background_.begin() + static_cast<std::ptrdiff_t>(index));
        }
        held.first();
        call_later(0, std::move(held.second));
        return true;
    }
    std::size_t held_background() const {
        std::lock_guard lock(mutex_);
        return held_background_.size();
    }
    // From now on start_worker keeps each worker instead of starting it, so
    // that a test decides when, and in which order, they get going.
    void hold_workers() {
        std::lock_guard lock(mutex_);
        hold_workers_ = true;
    }
    // Starts the held worker of that index (from 0, in the order they were
    // handed over); join_workers() joins it.
    void start_held_worker(std::size_t index) {
        std::lock_guard lock(mutex_);
        auto& [workflow, argument] = held_.at(index);
        workers_.emplace_back(std::move(workflow), std::move(argument));
    }
    std::size_t held_workers() const {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    void join_workers() {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& worker : workers) worker.join();
    }

    std::vector<Text> statuses() const { return locked(statuses_); }
    std::vector<Row> rows() const { return locked(rows_); }
    std::vector<Text> opened() const { return locked(opened_); }
    std::vector<Text> copied() const { return locked(copied_); }
    std::vector<Text> messages() const { return locked(messages_); }
    // The delays asked of call_later, in order.
    std::vector<int> delays() const { return locked(delays_); }
    std::vector<std::string> events() const { return locked(events_); }
    bool busy() const {
        std::lock_guard lock(mutex_);
        return busy_;
    }
    Text status() const {
        std::lock_guard lock(mutex_);
        return statuses_.empty() ? Text() : statuses_.back();
    }
    bool visible(Control control) const {
        std::lock_guard lock(mutex_);
        auto it = visible_.find(control);
        return it != visible_.end() && it->second;
    }

  protected:
    void start_background(std::function<void()> work, std::function<void()> then) override {
        {
            std::lock_guard lock(mutex_);
            if (hold_background_) {
                held_background_.emplace_back(std::move(work), std::move(then));
                return;
            }
        }
        work();
        call_later(0, std::move(then));
    }

  private:
    template <typename T>
    T locked(const T& value) const {
        std::lock_guard lock(mutex_);
        return value;
    }

    mutable std::mutex mutex_;
    // Kept apart from mutex_ so that the steps inside can call the operations.
    std::mutex exclusive_;
    std::vector<Text> statuses_;
    std::vector<Row> rows_;
    std::map<Control, Text> texts_;
    std::map<Control, bool> visible_;
    std::vector<Text> messages_;
    std::vector<Text> opened_;
    std::vector<Text> copied_;
    std::vector<int> delays_;
    std::vector<std::string> events_;
    struct Posted {
        long due;
        long order;
        std::function<void()> call;
        bool operator<(const Posted& other) const {
            return due != other.due ? due < other.due : order < other.order;
        }
    };
    std::vector<Posted> posted_;
    // Moved by run_posted only.
    long now_ = 0;
    long next_order_ = 0;
    bool hold_background_ = false;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> held_background_;
    std::vector<std::thread> workers_;
    bool hold_workers_ = false;
    bool links_taken_ = true;
    std::function<bool()> failed_later_;
    bool busy_ = false;
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
    std::vector<std::pair<std::function<void(Text)>, Text>> held_;
};
