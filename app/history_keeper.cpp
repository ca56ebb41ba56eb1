// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history_keeper.h"

#include <utility>

#include "app/error_line.h"

HistoryKeeper::HistoryKeeper(QObject& context, std::string folder, Offer offer, ThreadStarter start)
    : store_(std::move(folder),
             [this] {
                 const std::lock_guard lock(mutex_);
                 return !giving_up_;
             }),
      offer_(std::move(offer)),
      start_(std::move(start)),
      window_thread_(context) {}

HistoryKeeper::~HistoryKeeper() { close(); }

void HistoryKeeper::load() { ask({.call = Call::load, .keyword = {}, .number = 0}); }

void HistoryKeeper::remember(std::string keyword) {
    ask({.call = Call::remember, .keyword = std::move(keyword), .number = 0});
}

void HistoryKeeper::forget() { ask({.call = Call::forget, .keyword = {}, .number = 0}); }

void HistoryKeeper::ask(Asked asked) {
    if (closed_) return;
    asked.number = ++asked_so_far_;
    if (!thread_.joinable()) {
        try {
            thread_ = start_([this] { run(); });
        } catch (...) {
            // No thread to be had: the call is made here and now, as no other
            // is under way.
            if (offer_) offer_(make(asked));
            return;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        asked_.push_back(std::move(asked));
    }
    changed_.notify_all();
}

keyword_history::Keywords HistoryKeeper::make(const Asked& asked) {
    HistoryStore::Outcome outcome;
    switch (asked.call) {
        case Call::load:
            outcome = store_.load();
            break;
        case Call::remember:
            outcome = store_.remember(asked.keyword);
            break;
        case Call::forget:
            outcome = store_.forget();
            break;
    }
    if (!outcome.problem.empty()) write_error_line(outcome.problem);
    return std::move(outcome.keywords);
}

void HistoryKeeper::run() {
    for (;;) {
        Asked next;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !asked_.empty() || closing_; });
            if (giving_up_) {
                not_made_ += asked_.size();
                asked_.clear();
            }
            if (asked_.empty()) return;
            next = std::move(asked_.front());
            asked_.pop_front();
            making_ = true;
        }
        keyword_history::Keywords kept = make(next);
        // Posted in order from this one thread, the offers reach the window's
        // thread in the order of the calls; once closed, they are dropped.
        window_thread_.post([this, kept = std::move(kept), number = next.number]() mutable {
            if (offer_ && number == asked_so_far_) offer_(std::move(kept));
        });
        {
            const std::lock_guard lock(mutex_);
            making_ = false;
        }
        changed_.notify_all();
    }
}

void HistoryKeeper::close(std::chrono::milliseconds bound) {
    if (closed_) return;
    closed_ = true;
    {
        std::unique_lock lock(mutex_);
        closing_ = true;
        changed_.notify_all();
        if (!changed_.wait_for(lock, bound, [this] { return asked_.empty() && !making_; })) {
            // A call under way waits for the lock no longer, and those not
            // begun are dropped by the thread.
            giving_up_ = true;
        }
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    // The offers not yet made go with the window; what they carried is on
    // disk already.
    window_thread_.close();
    if (not_made_ > 0) {
        std::string line = "chenglan: the search history in ";
        line += store_.file();
        line += " was closed with ";
        line += std::to_string(not_made_);
        line += " change(s) not made";
        write_error_line(line);
    }
}
