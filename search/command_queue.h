// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

// The commands that change the list or the page number, in the order the
// user made them. Each runs once the command before it has ended, so a page
// command acts on the list that the commands before it leave. A command may
// also call off every command before it that has not ended (a new search
// does): nothing of theirs is wanted any more, and it runs at once.
//
// Window's thread only, but for CommandHandle::wanted, which any thread may
// ask. The window itself stays usable meanwhile: only these commands wait.
class CommandQueue;

// One command's claim on the queue, handed to the command when it runs. The
// command ends through it exactly once, on every path: a second end, or the
// end of a command that was called off, changes nothing. A handle holds the
// queue weakly, so it may outlive it.
class CommandHandle {
  public:
    // Any thread: whether the command's work is still wanted. It stops being
    // wanted when a later command starts (what is left of it, such as a
    // label shown after its rows, would speak of an older list) or when it
    // is called off.
    [[nodiscard]] bool wanted() const;
    // The same question as a function, for a transfer to ask as it runs.
    [[nodiscard]] std::function<bool()> wanted_check() const;
    // Window's thread: the command has ended; the next one may run. Its work
    // may still be wanted afterwards, until a later command starts. Every
    // copy of the handle speaks for the same command.
    void end();

  private:
    friend class CommandQueue;
    struct Claim;
    struct Core;
    CommandHandle(std::shared_ptr<Claim> claim, std::weak_ptr<Core> core);

    std::shared_ptr<Claim> claim_;
    std::weak_ptr<Core> core_;
};

class CommandQueue {
  public:
    // Takes its handle by value: the command ends through it, or through a
    // copy that it hands on to what finishes its work.
    using Command = std::function<void(CommandHandle handle)>;
    // How many commands are under way: one running or none, and how many
    // wait behind it. Told after every change, on the window's thread.
    struct Load {
        bool running = false;
        std::size_t waiting = 0;
        friend bool operator==(const Load&, const Load&) = default;
    };
    using LoadWatcher = std::function<void(Load load)>;

    explicit CommandQueue(LoadWatcher watch = {});
    // Calls off every command that has not ended.
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Runs `command` now, or once the commands before it have ended.
    void submit(Command command);
    // Calls off every command that has not ended, then runs `command` at once.
    void submit_calling_off(Command command);
    // Calls off every command that has not ended, and the leftover work of
    // those that have.
    void call_off();

  private:
    std::shared_ptr<CommandHandle::Core> core_;
};
