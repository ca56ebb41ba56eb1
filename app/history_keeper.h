// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/ordered_worker.h"
#include "app/thread_crew.h"
#include "app/window_thread.h"
#include "search/history_store.h"
#include "search/settings_edit.h"

class QObject;

// The person's files' work, kept off the window's thread: the history file's
// calls and the changes of lines in the user's settings file. One ordered
// worker (app/ordered_worker.h) makes them one after another, in the order
// the window's thread asked for them, each under the one lock on the person's
// files (search/files_lock.h), and hands each one's outcome back to the
// window's thread, in that order too. So a forget asked before a search is made before
// it, and no two changes of those files run at once within the program, nor
// with another window. Only the last history call's keywords are offered:
// those of a call that a later one asked already will replace never show. A
// problem is named on standard error in one line, from that thread.
//
// A call waits for another window's lock for lock_patience at most, and for
// less once closing has begun: it then gives up, as for any other failure.
//
// The thread starts with the first call asked: with the memory off and no
// setting changed, nothing is read, and nothing made, under the state folder.
// When no thread can be had, the calls are made on the window's thread, as
// they come.
class HistoryKeeper {
  public:
    using Offer = std::function<void(keyword_history::Keywords keywords)>;
    using Answer = std::function<void(settings_file::Written written)>;

    // Window's thread. `folder` holds the history and the lock; empty when
    // there is no state folder, when only settings are changed, unlocked.
    // `offer` is called on the thread of `context`, the window's, with the
    // keywords kept after each history call, until close().
    HistoryKeeper(QObject& context, std::string folder, Offer offer,
                  ThreadStarter start = start_thread);
    // Closes, waiting as long as close() does.
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    // Window's thread; each returns at once. The history calls need a
    // folder.
    void load();
    void remember(std::string keyword);
    void forget();
    // Makes `changes` in the settings file at `file`, in one write
    // (settings_file::set_in_file); `answer` gets what became of it on the
    // window's thread, unless closing came first.
    void change_settings(std::string file, std::vector<settings_file::Change> changes,
                         Answer answer);

    // How long a call waits for another window's lock.
    static constexpr std::chrono::milliseconds lock_patience{10000};
    // How long closing waits for the calls asked before it: a close ends
    // within about a second, the call under way giving up its wait for the
    // lock within a few milliseconds after.
    static constexpr std::chrono::milliseconds closing_wait{900};

    // Window's thread: waits until the calls asked so far have been made, or
    // `bound` has passed. Then a call still waiting for another process's
    // lock gives up, and the calls not yet begun are not made: both are
    // named. No offer is made once it returns, and no call is taken.
    void close(std::chrono::milliseconds bound = closing_wait);

  private:
    // The keywords of remember calls asked one after another, made in one
    // write: those asked before the write begins join it.
    struct Searched {
        std::mutex mutex;
        std::vector<std::string> keywords;
        // The number of the last of them.
        std::uint64_t number = 0;
        bool begun = false;
    };
    // A call's work, made on the worker's thread: gives what is to go back to
    // the window's thread, an offer or an answer, to be made there.
    using Call = std::function<std::function<void()>()>;

    // Window's thread: has `call` made after those asked before it; `changes`
    // counts the changes it carries, for the note of those a close drops.
    void ask(const Call& call, std::size_t changes = 1);
    // What goes back after a history call whose outcome is `outcome`.
    std::function<void()> offered(HistoryStore::Outcome outcome, std::uint64_t number);
    // Whether a call may go on waiting for another window's lock; asked on
    // the thread that makes the call.
    bool may_wait() const;

    std::string folder_;
    // The worker's thread's alone once it has started; the window's thread's
    // when none could be had.
    HistoryStore store_;
    Offer offer_;
    // Set as each call begins, on the thread that makes it.
    std::chrono::steady_clock::time_point wait_until_;
    // The changes asked and not yet begun.
    std::atomic<std::size_t> waiting_{0};

    // Window's thread.
    std::uint64_t history_asked_ = 0;
    bool closed_ = false;
    // The remember calls that the next one may join; none once another call
    // has been asked after them.
    std::shared_ptr<Searched> searched_;
    // Carries the offers; closed after the worker has ended.
    WindowThread window_thread_;
    // Ends first: its thread uses everything above.
    OrderedWorker worker_;
};
