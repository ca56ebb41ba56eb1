// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "text/text.h"

// The controls of the main window, by their names in the window.
enum class Control {
    编辑框1,      // the keyword box
    按钮1,        // search
    按钮4,        // hidden; runs the update check
    透明标签3,    // the hint
    标签1,        // "新版下载地址："
    编辑框2,      // the new-version download address
    透明标签1,    // the status label
    超级列表框1,  // the result list
    透明标签2,    // the second add-next-page trigger
    按钮3,        // next page
    按钮2,        // add next page
    图片框10,     // the banner
};

// How the workflows reach the window and the desktop. Every operation may be
// called from any thread: a worker's call is carried out by the window's
// thread and returns once it has taken effect, so one thread's calls take
// effect in the order issued and a read sees that thread's earlier updates.
// Once the program closes, a worker's call throws instead (the window no
// longer takes any), which ends the worker's run.
// Rows and columns of the result list count from 0.
class WindowOperations {
  public:
    virtual ~WindowOperations() = default;

    virtual void show_status(const Text& text) = 0;
    virtual void set_text(Control control, const Text& text) = 0;
    [[nodiscard]] virtual Text get_text(Control control) = 0;
    virtual void set_visible(Control control, bool visible) = 0;

    virtual void list_clear() = 0;
    // Appends an empty row and gives its index.
    virtual int list_add_row() = 0;
    virtual void list_set_cell(int row, int column, const Text& text) = 0;
    // The whole text of a cell; empty for a cell that does not exist.
    [[nodiscard]] virtual Text list_cell(int row, int column) = 0;
    // The selected row, or -1.
    [[nodiscard]] virtual int list_selected_row() = 0;

    // Title "信息：", one OK button, no icon, modal; returns when it is closed.
    // The box runs a loop of its own meanwhile: the one wait a window's
    // thread does.
    virtual void message_box(const Text& text) = 0;
    // Starts a thread that runs `workflow` with `argument`, which the thread
    // then owns; returns at once. The program waits for its workers as it
    // closes, so a workflow asks while_open() to stop soon. When no thread
    // can be had the workflow never runs.
    virtual void start_worker(std::function<void(Text)> workflow, Text argument = {}) = 0;
    // Runs `steps` on the window's thread with no other thread's window
    // operation in between, and returns when they are done. Operations called
    // inside `steps` take effect at once. This is how a run changes the list
    // as one step that no other run can interleave with.
    virtual void run_exclusive(const std::function<void()>& steps) = 0;

    // Any thread: has the window's thread make `call` from its event loop
    // once `milliseconds` have passed (0 or less: as soon as the loop gets to
    // it), and returns at once. The window's thread never waits: what comes
    // after a wait is a call made later. A call still due when the program
    // closes is never made.
    virtual void call_later(int milliseconds, std::function<void()> call) = 0;

    // Window's thread: runs `work` on a thread of its own and returns at
    // once; `then` follows on the window's thread with what `work` gave, or
    // std::nullopt when it threw or no thread could be had, so that a run
    // that could not be done still ends, with its failure, on the window's
    // thread. `work` must own what it uses: capture by value. `then` is not
    // called once the program closes.
    template <class Work, class Then>
    void in_background(Work work, Then then) {
        using Result = std::invoke_result_t<Work&>;
        // Written by the work's thread before `then` is handed to the
        // window's thread, which alone reads it afterwards.
        auto result = std::make_shared<std::optional<Result>>();
        start_background(
            [work = std::move(work), result]() mutable {
                try {
                    *result = work();
                } catch (...) {
                    // The empty result carries the failure to `then`.
                }
            },
            [then = std::move(then), result]() mutable { then(std::move(*result)); });
    }

    // Any thread: true until the program begins to close. The returned check
    // may be asked from any thread, for as long as it is kept: a transfer
    // asks it so that closing calls the transfer off.
    [[nodiscard]] virtual std::function<bool()> while_open() = 0;

    // Window's thread: whether commands are under way. The window shows it
    // to the eye (the pointer) and to screen readers (the list is busy).
    virtual void set_busy(bool busy) = 0;
    // How many statuses have been shown so far; a later show_status makes it
    // greater. Read inside run_exclusive, it tells whether a status shown
    // there is still the last one.
    [[nodiscard]] virtual std::uint64_t statuses_shown() = 0;

    // Hands a web address to the desktop's handler for it, from the window's
    // thread; the result is not looked at.
    virtual void shell_open(const Text& address) = 0;
    // A magnet link handed to the desktop, as far as it has gone.
    struct HandOff {
        // A program took the link, or the handler still ran after a few
        // seconds (it may be waiting on the program it started).
        bool taken = false;
        // Set when `taken` came from a handler that still runs: waits for it
        // to end, on the calling thread, and answers whether it failed after
        // all. False too when the program closes meanwhile.
        std::function<bool()> failed_later;
    };
    // Hands a magnet link to the desktop's handler. It waits a few seconds
    // for the answer on the calling thread, so workers call it, not the
    // window's thread.
    [[nodiscard]] virtual HandOff open_address(const Text& address) = 0;
    // Puts `text` on the desktop's clipboard, in place of what was there.
    virtual void set_clipboard(const Text& text) = 0;

  protected:
    // in_background's thread: runs `work`, then hands `then` to the window's
    // thread; when no thread can be had, `work` never runs and `then`
    // follows all the same. Neither may throw.
    virtual void start_background(std::function<void()> work, std::function<void()> then) = 0;
};
