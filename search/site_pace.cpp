// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_pace.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// When each site's last request was booked to go. Sites are few, and stay
// for the run.
struct Bookings {
    std::mutex mutex;
    std::map<std::string, Clock::time_point, std::less<>> last;
};

Bookings& bookings() {
    static Bookings instance;
    return instance;
}

// How often a wait asks whether it is still wanted: soon enough that a close
// or a new search is not held up to the eye.
constexpr auto ask_every = std::chrono::milliseconds(50);

// The moment booked for a request to `site_id`, and the one booked before it.
struct Turn {
    Clock::time_point at;
    Clock::time_point before;
};

Turn book(std::string_view site_id, Clock::duration delay) {
    Bookings& all = bookings();
    const std::lock_guard lock(all.mutex);
    const Clock::time_point now = Clock::now();
    auto found = all.last.find(site_id);
    if (found == all.last.end()) {
        all.last.emplace(std::string(site_id), now);
        return {.at = now, .before = Clock::time_point::min()};
    }
    const Turn turn{.at = std::max(now, found->second + delay), .before = found->second};
    found->second = turn.at;
    return turn;
}

// A called-off wait hands its moment back, unless a later request has booked
// after it meanwhile: that one's wait counts from this one's moment, which
// is then kept.
void give_back(std::string_view site_id, const Turn& turn) {
    Bookings& all = bookings();
    const std::lock_guard lock(all.mutex);
    auto found = all.last.find(site_id);
    if (found != all.last.end() && found->second == turn.at) found->second = turn.before;
}

}  // namespace

bool wait_for_turn(std::string_view site_id, double delay_seconds, const KeepGoing& keep_going) {
    if (!(delay_seconds > 0)) return !keep_going || keep_going();
    // A delay beyond an hour is no pause a person waits out.
    const double seconds = std::min(delay_seconds, 3600.0);
    const auto delay =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const Turn turn = book(site_id, delay);
    while (Clock::now() < turn.at) {
        if (keep_going && !keep_going()) {
            give_back(site_id, turn);
            return false;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(ask_every, turn.at - Clock::now()));
    }
    return !keep_going || keep_going();
}
