// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "search/desktop.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"

// Passes every operation on to the real window's parts and keeps each status
// shown, with the thread that asked for it, for the probe to judge. Made on
// the window's thread.
class RecordingOperations final : public WindowView, public WorkScheduler, public Desktop {
  public:
    using Status = std::pair<std::thread::id, Text>;

    explicit RecordingOperations(const WindowParts& window)
        : window_(window.view), scheduler_(window.scheduler), desktop_(window.desktop) {}

    [[nodiscard]] WindowParts parts() {
        return {.view = *this, .scheduler = *this, .desktop = *this};
    }

    // The statuses recorded since the last call, oldest first.
    [[nodiscard]] std::vector<Status> take_statuses();

    void show_status(const Text& text) override;
    void show_site(const Text& site) override { window_.show_site(site); }
    void set_text(Control control, const Text& text) override { window_.set_text(control, text); }
    Text get_text(Control control) override { return window_.get_text(control); }
    void set_visible(Control control, bool visible) override {
        window_.set_visible(control, visible);
    }
    void list_clear() override { window_.list_clear(); }
    int list_add_row() override { return window_.list_add_row(); }
    void list_set_cell(int row, int column, const Text& text) override {
        window_.list_set_cell(row, column, text);
    }
    Text list_cell(int row, int column) override { return window_.list_cell(row, column); }
    int list_selected_row() override { return window_.list_selected_row(); }
    void message_box(const Text& text) override { window_.message_box(text); }
    void start_worker(std::function<void(Text)> workflow, Text argument) override {
        scheduler_.start_worker(std::move(workflow), std::move(argument));
    }
    // A status shown inside `steps` is recorded as asked for by the thread
    // that called this, so that a worker's statuses stay one sequence.
    void run_exclusive(const std::function<void()>& steps) override;
    void call_later(int milliseconds, std::function<void()> call) override {
        scheduler_.call_later(milliseconds, std::move(call));
    }
    std::function<bool()> while_open() override { return scheduler_.while_open(); }
    void set_busy(bool busy) override { window_.set_busy(busy); }
    std::uint64_t statuses_shown() override { return window_.statuses_shown(); }
    void shell_open(const Text& address) override { desktop_.shell_open(address); }
    // The run's window would hand magnet links to a real xdg-open: they go
    // to the run's recording hand-off instead, and count as taken.
    HandOff open_address(const Text& address) override {
        desktop_.shell_open(address);
        return {.taken = true, .failed_later = {}};
    }
    HandOff open_file(const std::string& path) override { return desktop_.open_file(path); }
    void set_clipboard(const Text& text) override { desktop_.set_clipboard(text); }

  protected:
    // The scheduler's own start_background is out of reach through a
    // reference; its public in_background leads to it.
    void start_background(std::function<void()> work, std::function<void()> then) override {
        scheduler_.in_background(
            [work = std::move(work)] {
                work();
                return true;
            },
            [then = std::move(then)](const std::optional<bool>&) { then(); });
    }

  private:
    WindowView& window_;
    WorkScheduler& scheduler_;
    Desktop& desktop_;
    const std::thread::id window_thread_ = std::this_thread::get_id();
    // Window's thread only: the thread whose run_exclusive steps run now.
    std::optional<std::thread::id> exclusive_caller_;
    std::mutex mutex_;
    std::vector<Status> statuses_;
};
