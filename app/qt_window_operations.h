// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <memory>

#include "app/link_hand_off.h"
#include "app/shell_hand_off.h"
#include "app/thread_crew.h"
#include "app/window_thread.h"
#include "search/desktop.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"

class MainWindow;

// The window's view, the scheduler of its work and the desktop, over the Qt
// main window, in one object: they share the window's thread and the close.
// Any thread may call them:
// each is carried out on the window's thread (see WindowThread), except
// start_worker and in_background, which only start a thread of the crew,
// call_later, which only posts the call, and open_address, which runs on the
// calling worker.
//
// close() ends it all in order, on the window's thread once its loop has
// ended: nothing more reaches the window, the transfers are called off, and
// the threads end. What was posted to the window's thread and not yet made
// is dropped with it, so a posted call never outlives what it refers to.
class QtWindowOperations final : public WindowView, public WorkScheduler, public Desktop {
  public:
    // Must be constructed on the window's thread. Workers and background
    // work get their threads from `start_thread`.
    QtWindowOperations(MainWindow& window, ShellHandOff open_web_address,
                       ThreadStarter start = start_thread);
    // Magnet links go to `hand_off_magnet`; the constructor above gives them
    // to the desktop's xdg-open.
    QtWindowOperations(MainWindow& window, ShellHandOff open_web_address,
                       LinkHandOff hand_off_magnet, ThreadStarter start = start_thread);
    // Closes first, if that has not been done.
    ~QtWindowOperations() override;
    QtWindowOperations(const QtWindowOperations&) = delete;
    QtWindowOperations& operator=(const QtWindowOperations&) = delete;

    void show_status(const Text& text) override;
    void show_site(const Text& site) override;
    void set_text(Control control, const Text& text) override;
    [[nodiscard]] Text get_text(Control control) override;
    void set_visible(Control control, bool visible) override;

    void list_clear() override;
    int list_add_row() override;
    void list_set_cell(int row, int column, const Text& text) override;
    [[nodiscard]] Text list_cell(int row, int column) override;
    [[nodiscard]] int list_selected_row() override;

    void message_box(const Text& text) override;
    void start_worker(std::function<void(Text)> workflow, Text argument = {}) override;
    void run_exclusive(const std::function<void()>& steps) override;
    void call_later(int milliseconds, std::function<void()> call) override;
    [[nodiscard]] std::function<bool()> while_open() override;
    void set_busy(bool busy) override;
    [[nodiscard]] std::uint64_t statuses_shown() override;

    void shell_open(const Text& address) override;
    [[nodiscard]] HandOff open_address(const Text& address) override;
    void set_clipboard(const Text& text) override;

    // The three parts, for the workflows.
    [[nodiscard]] WindowParts parts() {
        return {.view = *this, .scheduler = *this, .desktop = *this};
    }

    // Window's thread, once its loop has ended and the workflows have called
    // off their work: waits for the threads, which end soon, then takes no
    // call any more.
    void close();

  protected:
    void start_background(std::function<void()> work, std::function<void()> then) override;

  private:
    MainWindow& window_;
    ShellHandOff open_web_address_;
    LinkHandOff hand_off_magnet_;
    // True until close(); shared with the transfers that ask it.
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
    // Window's thread only.
    std::uint64_t statuses_shown_ = 0;
    // Destroyed in this order: the window's thread takes no call, then the
    // crew's threads end.
    ThreadCrew crew_;
    WindowThread window_thread_;
};
