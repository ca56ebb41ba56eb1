// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <future>
#include <memory>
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
    virtual void message_box(const Text& text) = 0;
    // Handles the calling thread's events until more than `milliseconds` have
    // passed; 0 or less returns at once.
    virtual void wait_with_events(int milliseconds) = 0;
    // Starts a detached thread that runs `workflow` with `argument`, which the
    // thread then owns; returns at once.
    virtual void start_worker(std::function<void(Text)> workflow, Text argument = {}) = 0;
    // Runs `steps` on the window's thread with no other thread's window
    // operation in between, and returns when they are done. Operations called
    // inside `steps` take effect at once. This is how a run changes the list
    // as one step that no other run can interleave with.
    virtual void run_exclusive(const std::function<void()>& steps) = 0;
    // Runs `work`, which must not use the window, and returns true once it is
    // done. On the window's thread the work goes to a thread of its own while
    // the window goes on painting and answering the desktop, yet takes no
    // input (input waits, in order, until after the call) and carries out no
    // other thread's operation: to the user and to workers the window's thread
    // is busy with `work` as if it ran it itself, only it does not look hung.
    // On any other thread `work` simply runs there.
    //
    // When the program ends while `work` runs, this returns false at once and
    // `work` finishes on its own; `work` therefore owns whatever it uses.
    [[nodiscard]] virtual bool run_blocking(std::function<void()> work) = 0;

    // Work already under way on a thread of its own, asked to make `call`
    // once it is done: from its own thread then, or at once when it is done
    // already. It makes the call once.
    using WhenDone = std::function<void(std::function<void()> call)>;
    // run_blocking for work that needs no thread of its own since it has one:
    // waits as run_blocking does until the work makes the call that
    // `when_done` hands it. The same early return when the program ends.
    [[nodiscard]] virtual bool wait_blocking(const WhenDone& when_done) = 0;

    // What `work()` gives, had through run_blocking; the result type's default
    // value when the program ended first. `work` must own what it uses:
    // capture by value.
    template <class Work>
    [[nodiscard]] auto run_blocking_for_result(Work work) -> std::invoke_result_t<Work&> {
        using Result = std::invoke_result_t<Work&>;
        // Shared with the work, which may outlive this call.
        const auto result = std::make_shared<Result>();
        const bool done =
            run_blocking([work = std::move(work), result]() mutable { *result = work(); });
        return done ? std::move(*result) : Result{};
    }

    // Hands an address to the desktop's handler for it; the result is not
    // looked at.
    virtual void shell_open(const Text& address) = 0;
    // Hands a magnet link to the desktop and answers whether a program there
    // took it. It may wait a few seconds for that answer on the calling
    // thread, so workers call it, not the window's thread.
    [[nodiscard]] virtual bool open_address(const Text& address) = 0;
    // Puts `text` on the desktop's clipboard, in place of what was there.
    virtual void set_clipboard(const Text& text) = 0;

  protected:
    // wait_blocking off the window's thread: the calling thread simply waits.
    static void wait_here(const WhenDone& when_done) {
        std::promise<void> done;
        std::future<void> called = done.get_future();
        when_done([&done] { done.set_value(); });
        called.wait();
    }
};
