// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// Starts a thread that runs `run` and gives it. Throws std::system_error when
// the system refuses a thread.
using ThreadStarter = std::function<std::thread(std::function<void()> run)>;
[[nodiscard]] std::thread start_thread(std::function<void()> run);

// The threads of the program's own. Closing waits for them, so what they use
// may go only after; each must therefore end soon once asked to (a called-off
// transfer does within a fraction of a second).
class ThreadCrew {
  public:
    explicit ThreadCrew(ThreadStarter start = start_thread);
    // Waits for the threads still running.
    ~ThreadCrew();
    ThreadCrew(const ThreadCrew&) = delete;
    ThreadCrew& operator=(const ThreadCrew&) = delete;

    // Any thread: runs `run` on a thread of the crew; throws what the starter
    // throws. `run` must not throw.
    void start(std::function<void()> run);
    // Any thread but the crew's: waits until every thread of the crew has
    // ended, those started meanwhile too.
    void join_all();

  private:
    // A thread of the crew. It is never let go while it may still run: its
    // end joins it, or lets it go when that end comes on its own thread.
    struct Member {
        Member() = default;
        ~Member();
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    };
    // Joins the members that have ended; under the lock.
    void join_ended();

    ThreadStarter start_;
    std::mutex mutex_;
    std::list<Member> members_;
};
