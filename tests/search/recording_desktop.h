// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "event_log.h"
#include "search/desktop.h"
#include "text_printer.h"

// A stand-in for the desktop that keeps every address and link handed to it
// and what went to the clipboard. Magnet links count as taken unless the
// test says otherwise. Thread-safe.
class RecordingDesktop : public Desktop {
  public:
    explicit RecordingDesktop(std::shared_ptr<EventLog> log = std::make_shared<EventLog>())
        : log_(std::move(log)) {}

    void shell_open(const Text& address) override {
        {
            const std::lock_guard lock(mutex_);
            opened_.push_back(address);
        }
        log_->note("shell_open");
    }
    HandOff open_address(const Text& address) override {
        const std::lock_guard lock(mutex_);
        opened_.push_back(address);
        return {.taken = links_taken_, .failed_later = failed_later_};
    }
    // A file counts as taken as a magnet link does.
    HandOff open_file(const std::string& path) override {
        const std::lock_guard lock(mutex_);
        files_opened_.push_back(path);
        return {.taken = links_taken_, .failed_later = failed_later_};
    }
    void set_clipboard(const Text& text) override {
        const std::lock_guard lock(mutex_);
        copied_.push_back(text);
    }

    // From now on no program takes a magnet link or a file handed over.
    void refuse_links() {
        const std::lock_guard lock(mutex_);
        links_taken_ = false;
    }
    // From now on a link counts as taken while its handler still runs, and
    // `failed_later` tells, on the worker, how the handler ended.
    void take_links_pending(std::function<bool()> failed_later) {
        const std::lock_guard lock(mutex_);
        links_taken_ = true;
        failed_later_ = std::move(failed_later);
    }

    std::vector<Text> opened() const {
        const std::lock_guard lock(mutex_);
        return opened_;
    }
    std::vector<std::string> files_opened() const {
        const std::lock_guard lock(mutex_);
        return files_opened_;
    }
    std::vector<Text> copied() const {
        const std::lock_guard lock(mutex_);
        return copied_;
    }

  private:
    std::shared_ptr<EventLog> log_;
    mutable std::mutex mutex_;
    std::vector<Text> opened_;
    std::vector<std::string> files_opened_;
    std::vector<Text> copied_;
    bool links_taken_ = true;
    std::function<bool()> failed_later_;
};
