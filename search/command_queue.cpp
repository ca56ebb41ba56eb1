// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/command_queue.h"

#include <atomic>
#include <utility>
#include <vector>

// `wanted` is asked by the threads that do a command's work; the rest is
// touched on the window's thread only.
struct CommandHandle::Claim {
    std::atomic<bool> wanted{true};
    bool ended = false;
};

struct CommandHandle::Core : std::enable_shared_from_this<Core> {
    explicit Core(CommandQueue::LoadWatcher watch) : watch(std::move(watch)) {}

    void run_waiting();
    void start(const CommandQueue::Command& command);
    void finished(const std::shared_ptr<Claim>& claim);
    void call_off();
    void call_off_leftovers();
    void tell_load();

    CommandQueue::LoadWatcher watch;
    std::deque<CommandQueue::Command> waiting;
    // The command that runs and has not ended; null when none does.
    std::shared_ptr<Claim> running;
    // Commands that have ended but whose work is still wanted, until the
    // next command starts.
    std::vector<std::shared_ptr<Claim>> leftovers;
    // run_waiting is on the stack: an end or a submit made inside a command
    // leaves the next start to the loop already running.
    bool starting = false;
    CommandQueue::Load told;
};

CommandHandle::CommandHandle(std::shared_ptr<Claim> claim, std::weak_ptr<Core> core)
    : claim_(std::move(claim)), core_(std::move(core)) {}

bool CommandHandle::wanted() const { return claim_->wanted.load(); }

std::function<bool()> CommandHandle::wanted_check() const {
    return [claim = claim_] { return claim->wanted.load(); };
}

void CommandHandle::end() {
    if (claim_->ended) return;
    claim_->ended = true;
    if (const std::shared_ptr<Core> core = core_.lock()) core->finished(claim_);
}

void CommandHandle::Core::run_waiting() {
    if (starting) return;
    starting = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{starting};
    while (!running && !waiting.empty()) {
        CommandQueue::Command next = std::move(waiting.front());
        waiting.pop_front();
        start(next);
    }
    tell_load();
}

void CommandHandle::Core::start(const CommandQueue::Command& command) {
    call_off_leftovers();
    running = std::make_shared<Claim>();
    CommandHandle handle(running, weak_from_this());
    tell_load();
    try {
        command(handle);
    } catch (...) {
        // The command could not say what went wrong; it has ended all the
        // same, so that the commands after it are not held back for good.
        handle.end();
    }
}

void CommandHandle::Core::finished(const std::shared_ptr<Claim>& claim) {
    if (running != claim) return;
    running.reset();
    if (claim->wanted) leftovers.push_back(claim);
    run_waiting();
}

void CommandHandle::Core::call_off() {
    waiting.clear();
    if (running) {
        running->wanted = false;
        running->ended = true;
        running.reset();
    }
    call_off_leftovers();
    tell_load();
}

void CommandHandle::Core::call_off_leftovers() {
    for (const auto& leftover : leftovers) leftover->wanted = false;
    leftovers.clear();
}

void CommandHandle::Core::tell_load() {
    const CommandQueue::Load load{.running = running != nullptr, .waiting = waiting.size()};
    if (load == told || !watch) return;
    told = load;
    watch(load);
}

CommandQueue::CommandQueue(LoadWatcher watch)
    : core_(std::make_shared<CommandHandle::Core>(std::move(watch))) {}

CommandQueue::~CommandQueue() {
    // No one is told of the load any more: the watcher may speak of what
    // goes away with the queue.
    core_->watch = nullptr;
    core_->call_off();
}

void CommandQueue::submit(Command command) {
    core_->waiting.push_back(std::move(command));
    core_->run_waiting();
}

void CommandQueue::submit_calling_off(Command command) {
    core_->call_off();
    submit(std::move(command));
}

void CommandQueue::call_off() { core_->call_off(); }
