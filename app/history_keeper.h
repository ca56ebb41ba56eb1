// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/thread_crew.h"
#include "app/window_thread.h"
#include "search/history_store.h"

class QObject;

// The history file's work, kept off the window's thread: a thread of its own
// makes the store's calls one after another, in the order the window's thread
// asked for them, and hands each call's keywords back to the window's thread,
// in that order too. So a forget asked before a search is made before it, and
// no two calls on the file run at once within the program. Only the last
// call's keywords are offered: those of a call that a later one asked
// already will replace never show. A problem is
// named on standard error in one line, from that thread.
//
// The thread starts with the first call asked: with the memory off nothing is
// read, and nothing made, under the state folder. When no thread can be had,
// the calls are made on the window's thread, as they come.
class HistoryKeeper {
  public:
    using Offer = std::function<void(keyword_history::Keywords keywords)>;

    // Window's thread. `offer` is called on the thread of `context`, the
    // window's, with the keywords kept after each call, until close().
    HistoryKeeper(QObject& context, std::string folder, Offer offer,
                  ThreadStarter start = start_thread);
    // Closes, waiting as long as close() does.
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    // Window's thread; each returns at once.
    void load();
    void remember(std::string keyword);
    void forget();

    // How long closing waits for the calls asked before it.
    static constexpr std::chrono::milliseconds closing_wait{3000};

    // Window's thread: waits until the calls asked so far have been made, or
    // `bound` has passed. Then a call still waiting for another process's
    // lock gives up, and the calls not yet begun are not made: both are
    // named. No offer is made once it returns, and no call is taken.
    void close(std::chrono::milliseconds bound = closing_wait);

  private:
    enum class Call { load, remember, forget };
    struct Asked {
        Call call;
        std::string keyword;
        // Counts the calls asked, this one the last so far.
        std::uint64_t number = 0;
    };

    void ask(Asked asked);
    // Makes `asked` on the store and names its problem; the keywords after it.
    keyword_history::Keywords make(const Asked& asked);
    // The keeper's thread: makes the calls asked, in order, until closed.
    void run();

    // The keeper's thread's alone once it has started; the window's thread's
    // when none could be had.
    HistoryStore store_;
    Offer offer_;
    ThreadStarter start_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // Under the lock: the calls asked and not yet begun, whether one is under
    // way, and the close's progress.
    std::deque<Asked> asked_;
    bool making_ = false;
    bool closing_ = false;
    bool giving_up_ = false;
    std::size_t not_made_ = 0;

    // Window's thread.
    std::uint64_t asked_so_far_ = 0;
    bool closed_ = false;
    // Joinable from the first call asked until close().
    std::thread thread_;
    // Carries the offers; closed after the thread has ended.
    WindowThread window_thread_;
};
