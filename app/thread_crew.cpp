// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/thread_crew.h"

#include <atomic>
#include <utility>

std::thread start_thread(std::function<void()> run) { return std::thread(std::move(run)); }

ThreadCrew::ThreadCrew(ThreadStarter start) : start_(std::move(start)) {}

ThreadCrew::~ThreadCrew() { join_all(); }

void ThreadCrew::start(std::function<void()> run) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const std::lock_guard lock(mutex_);
    // A thread that has ended is joined by the next start, so that the crew
    // holds only the threads still running.
    join_ended();
    members_.push_back({start_([run = std::move(run), ended] {
                            run();
                            *ended = true;
                        }),
                        ended});
}

void ThreadCrew::join_ended() {
    for (auto member = members_.begin(); member != members_.end();) {
        if (!*member->ended) {
            ++member;
            continue;
        }
        // It has set its flag, its last step: the join is at once.
        if (member->thread.joinable()) member->thread.join();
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
        for (Member& member : running) {
            if (member.thread.joinable()) member.thread.join();
        }
    }
}
