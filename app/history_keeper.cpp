// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/history_keeper.h"

#include <utility>

#include "app/error_line.h"

HistoryKeeper::HistoryKeeper(QObject& context, std::string folder, Offer offer, ThreadStarter start)
    : folder_(std::move(folder)),
      store_(folder_, [this] { return may_wait(); }),
      offer_(std::move(offer)),
      window_thread_(context),
      worker_(std::move(start)) {}

HistoryKeeper::~HistoryKeeper() { close(); }

bool HistoryKeeper::may_wait() const {
    return !worker_.giving_up() && std::chrono::steady_clock::now() < wait_until_;
}

void HistoryKeeper::ask(const Call& call, std::size_t changes) {
    waiting_ += changes;
    // Made on the worker's thread; posted in order from that one thread, the
    // offers and answers reach the window's thread in the order of the
    // calls, and once it has closed they are dropped.
    auto job = [this, call, changes] {
        waiting_ -= changes;
        wait_until_ = std::chrono::steady_clock::now() + lock_patience;
        window_thread_.post(call());
    };
    try {
        worker_.post(std::move(job));
    } catch (...) {
        // No thread to be had: the call is made here and now, as no other
        // is under way.
        waiting_ -= changes;
        wait_until_ = std::chrono::steady_clock::now() + lock_patience;
        call()();
    }
}

std::function<void()> HistoryKeeper::offered(HistoryStore::Outcome outcome, std::uint64_t number) {
    if (!outcome.problem.empty()) write_error_line(outcome.problem);
    return [this, kept = std::move(outcome.keywords), number]() mutable {
        // Only the last history call's keywords: what the window's thread
        // has asked since will replace them.
        if (offer_ && number == history_asked_) offer_(std::move(kept));
    };
}

void HistoryKeeper::load() {
    if (closed_) return;
    searched_.reset();
    ask([this, number = ++history_asked_] { return offered(store_.load(), number); });
}

void HistoryKeeper::forget() {
    if (closed_) return;
    searched_.reset();
    ask([this, number = ++history_asked_] { return offered(store_.forget(), number); });
}

void HistoryKeeper::remember(std::string keyword) {
    if (closed_) return;
    const std::uint64_t number = ++history_asked_;
    // Searches made faster than the disk takes them, as before a close, cost
    // one write together.
    if (searched_) {
        const std::lock_guard lock(searched_->mutex);
        if (!searched_->begun) {
            searched_->keywords.push_back(std::move(keyword));
            searched_->number = number;
            ++waiting_;
            return;
        }
    }
    searched_ = std::make_shared<Searched>();
    searched_->keywords.push_back(std::move(keyword));
    searched_->number = number;
    ask([this, searched = searched_] {
        std::vector<std::string> keywords;
        std::uint64_t last = 0;
        {
            const std::lock_guard lock(searched->mutex);
            searched->begun = true;
            keywords = std::move(searched->keywords);
            last = searched->number;
        }
        // The first was counted as the call was asked; the rest as each joined.
        waiting_ -= keywords.size() - 1;
        return offered(store_.remember(keywords), last);
    });
}

void HistoryKeeper::change_settings(std::string file, std::vector<settings_file::Change> changes,
                                    Answer answer) {
    if (closed_) return;
    searched_.reset();
    ask([this, file = std::move(file), changes = std::move(changes),
         answer = std::move(answer)]() -> std::function<void()> {
        settings_file::Written written =
            settings_file::set_in_file(file, changes, folder_, [this] { return may_wait(); });
        if (!written.problem.empty()) write_error_line(written.problem);
        if (!written.warning.empty()) write_error_line(written.warning);
        return [answer, written = std::move(written)]() mutable {
            if (answer) answer(std::move(written));
        };
    });
}

void HistoryKeeper::close(std::chrono::milliseconds bound) {
    if (closed_) return;
    closed_ = true;
    // A call under way past the bound waits for the lock no longer, and those
    // not begun are dropped.
    worker_.close(bound);
    // The offers and answers not yet made go with the window; what they
    // carried is on disk already.
    window_thread_.close();
    if (const std::size_t not_made = waiting_; not_made > 0) {
        std::string line = "chenglan: ";
        line += std::to_string(not_made);
        line +=
            " change(s) of the search history or the settings file not made: closing "
            "could not wait for them";
        write_error_line(line);
    }
}
