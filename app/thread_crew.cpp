// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/thread_crew.h"

#include <atomic>
#include <utility>

std::thread start_thread(std::function<void()> run) { return std::thread(std::move(run)); }

ThreadCrew::ThreadCrew(ThreadStarter start) : start_(std::move(start)) {}

ThreadCrew::~ThreadCrew() { join_all(); }

ThreadCrew::Member::~Member() {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}

void ThreadCrew::start(std::function<void()> run) {
    const std::lock_guard lock(mutex_);
    // A thread that has ended is joined by the next start, so that the crew
    // holds only the threads still running.
    join_ended();
    // The member is in the list before its thread starts: once started, the
    // thread has a place that nothing can fail to give it.
    Member& member = members_.emplace_back();
    try {
        member.thread = start_([run = std::move(run), ended = member.ended] {
            run();
            *ended = true;
        });
    } catch (...) {
        members_.pop_back();
        throw;
    }
}

void ThreadCrew::join_ended() {
    for (auto member = members_.begin(); member != members_.end();) {
        if (!*member->ended) {
            ++member;
            continue;
        }
        // It has set its flag and only lets go of its function after that:
        // the join waits for no more than that.
        member = members_.erase(member);
    }
}

void ThreadCrew::join_all() {
    for (;;) {
        std::list<Member> running;
        {
            const std::lock_guard lock(mutex_);
            running.swap(members_);
        }
        if (running.empty()) return;
        // Each member joins its thread as it goes.
        running.clear();
    }
}
