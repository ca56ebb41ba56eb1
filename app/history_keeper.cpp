// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history_keeper.h"

#include <utility>

#include "app/error_line.h"

HistoryKeeper::HistoryKeeper(QObject& context, std::string folder, Offer offer, ThreadStarter start)
    : folder_(std::move(folder)),
      store_(folder_, [this] { return may_wait(); }),
      offer_(std::move(offer)),
      start_(std::move(start)),
      window_thread_(context) {}

HistoryKeeper::~HistoryKeeper() { close(); }

HistoryKeeper::Asked HistoryKeeper::history_call(Call call, std::vector<std::string> keywords) {
    return {.call = call,
            .keywords = std::move(keywords),
            .file = {},
            .changes = {},
            .answer = {},
            .number = 0};
}

void HistoryKeeper::load() { ask(history_call(Call::load)); }

void HistoryKeeper::remember(std::string keyword) {
    ask(history_call(Call::remember, {std::move(keyword)}));
}

void HistoryKeeper::forget() { ask(history_call(Call::forget)); }

void HistoryKeeper::change_settings(std::string file, std::vector<settings_file::Change> changes,
                                    Answer answer) {
    ask({.call = Call::change_setting,
         .keywords = {},
         .file = std::move(file),
         .changes = std::move(changes),
         .answer = std::move(answer),
         .number = 0});
}

bool HistoryKeeper::may_wait() {
    const std::lock_guard lock(mutex_);
    return !giving_up_ && std::chrono::steady_clock::now() < wait_until_;
}

void HistoryKeeper::ask(Asked asked) {
    if (closed_) return;
    if (asked.call != Call::change_setting) asked.number = ++history_asked_;
    if (!thread_.joinable()) {
        try {
            thread_ = start_([this] { run(); });
        } catch (...) {
            // No thread to be had: the call is made here and now, as no other
            // is under way.
            {
                const std::lock_guard lock(mutex_);
                wait_until_ = std::chrono::steady_clock::now() + lock_patience;
            }
            make(asked)();
            return;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        asked_.push_back(std::move(asked));
    }
    changed_.notify_all();
}

keyword_history::Keywords HistoryKeeper::make_history_call(const Asked& asked) {
    HistoryStore::Outcome outcome;
    switch (asked.call) {
        case Call::load:
            outcome = store_.load();
            break;
        case Call::remember:
            outcome = store_.remember(asked.keywords);
            break;
        case Call::forget:
            outcome = store_.forget();
            break;
        case Call::change_setting:
            break;
    }
    if (!outcome.problem.empty()) write_error_line(outcome.problem);
    return std::move(outcome.keywords);
}

std::function<void()> HistoryKeeper::make(const Asked& asked) {
    if (asked.call == Call::change_setting) {
        settings_file::Written written = settings_file::set_in_file(
            asked.file, asked.changes, folder_, [this] { return may_wait(); });
        if (!written.problem.empty()) write_error_line(written.problem);
        if (!written.warning.empty()) write_error_line(written.warning);
        return [answer = asked.answer, written = std::move(written)]() mutable {
            if (answer) answer(std::move(written));
        };
    }
    return [this, kept = make_history_call(asked), number = asked.number]() mutable {
        // Only the last history call's keywords: what the window's thread
        // has asked since will replace them.
        if (offer_ && number == history_asked_) offer_(std::move(kept));
    };
}

HistoryKeeper::Asked HistoryKeeper::next_asked() {
    Asked next = std::move(asked_.front());
    asked_.pop_front();
    // Searches made faster than the disk takes them, as before a close, cost
    // one write together.
    while (next.call == Call::remember && !asked_.empty() &&
           asked_.front().call == Call::remember) {
        next.keywords.push_back(std::move(asked_.front().keywords.front()));
        next.number = asked_.front().number;
        asked_.pop_front();
    }
    return next;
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
            next = next_asked();
            making_ = true;
            wait_until_ = std::chrono::steady_clock::now() + lock_patience;
        }
        // Posted in order from this one thread, the offers and answers reach
        // the window's thread in the order of the calls; once closed, they
        // are dropped.
        window_thread_.post(make(next));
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
    // The offers and answers not yet made go with the window; what they
    // carried is on disk already.
    window_thread_.close();
    if (not_made_ > 0) {
        std::string line = "chenglan: ";
        line += std::to_string(not_made_);
        line +=
            " change(s) of the search history or the settings file not made: closing "
            "could not wait for them";
        write_error_line(line);
    }
}
