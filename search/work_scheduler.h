// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "text/text.h"

// Where the workflows' work runs: workers, background work that comes back
// to the window's thread, calls made later by the window's thread, and runs
// of window operations that no other thread interleaves with. It also tells
// whether the program is still open, which every long run asks.
class WorkScheduler {
  public:
    virtual ~WorkScheduler() = default;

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

  protected:
    // in_background's thread: runs `work`, then hands `then` to the window's
    // thread, and loses it on the way only when the program closes (not for
    // want of memory: a command waits on it); when no thread can be had,
    // `work` never runs and `then` follows all the same. Neither may throw.
    virtual void start_background(std::function<void()> work, std::function<void()> then) = 0;
};
