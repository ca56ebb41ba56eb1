// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "event_log.h"
#include "search/window_view.h"
#include "text_printer.h"

// A stand-in for the main window that keeps what a person would see: the
// statuses in the order shown, the list, the controls' texts and visibility,
// and the message boxes. No row is ever selected. Thread-safe.
class RecordingView : public WindowView {
  public:
    struct Row {
        Text title;
        Text address;
        // The row's own link, kept unseen beside it.
        Text follow{};
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit RecordingView(std::shared_ptr<EventLog> log = std::make_shared<EventLog>())
        : log_(std::move(log)) {}

    void show_status(const Text& text) override {
        const std::lock_guard lock(mutex_);
        statuses_.push_back(text);
    }
    void show_site(const Text& site) override {
        const std::lock_guard lock(mutex_);
        sites_.push_back(site);
    }
    void set_text(Control control, const Text& text) override {
        const std::lock_guard lock(mutex_);
        texts_[control] = text;
    }
    Text get_text(Control control) override {
        const std::lock_guard lock(mutex_);
        return texts_[control];
    }
    void set_visible(Control control, bool visible) override {
        {
            const std::lock_guard lock(mutex_);
            visible_[control] = visible;
        }
        log_->note("visible");
    }
    void list_clear() override {
        const std::lock_guard lock(mutex_);
        rows_.clear();
    }
    int list_add_row() override {
        const std::lock_guard lock(mutex_);
        rows_.emplace_back();
        return static_cast<int>(rows_.size()) - 1;
    }
    void list_set_cell(int row, int column, const Text& text) override {
        const std::lock_guard lock(mutex_);
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        if (column < 0 || column > 2) return;
        (column == 0   ? rows_[row].title
         : column == 1 ? rows_[row].address
                       : rows_[row].follow) = text;
    }
    Text list_cell(int row, int column) override {
        const std::lock_guard lock(mutex_);
        if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column > 2) return {};
        return column == 0   ? rows_[row].title
               : column == 1 ? rows_[row].address
                             : rows_[row].follow;
    }
    int list_selected_row() override { return -1; }
    void message_box(const Text& text) override {
        {
            const std::lock_guard lock(mutex_);
            messages_.push_back(text);
        }
        log_->note("message");
    }
    void set_busy(bool busy) override {
        {
            const std::lock_guard lock(mutex_);
            busy_ = busy;
        }
        log_->note(busy ? "busy" : "idle");
    }
    std::uint64_t statuses_shown() override {
        const std::lock_guard lock(mutex_);
        return statuses_.size();
    }

    std::vector<Text> statuses() const { return locked(statuses_); }
    // What show_site named, in order.
    std::vector<Text> sites() const { return locked(sites_); }
    std::vector<Row> rows() const { return locked(rows_); }
    std::vector<Text> messages() const { return locked(messages_); }
    std::vector<std::string> events() const { return log_->events(); }
    bool busy() const { return locked(busy_); }
    Text status() const {
        const std::lock_guard lock(mutex_);
        return statuses_.empty() ? Text() : statuses_.back();
    }
    bool visible(Control control) const {
        const std::lock_guard lock(mutex_);
        auto it = visible_.find(control);
        return it != visible_.end() && it->second;
    }

  private:
    template <typename T>
    T locked(const T& value) const {
        const std::lock_guard lock(mutex_);
        return value;
    }

    std::shared_ptr<EventLog> log_;
    mutable std::mutex mutex_;
    std::vector<Text> statuses_;
    std::vector<Text> sites_;
    std::vector<Row> rows_;
    std::map<Control, Text> texts_;
    std::map<Control, bool> visible_;
    std::vector<Text> messages_;
    bool busy_ = false;
};
