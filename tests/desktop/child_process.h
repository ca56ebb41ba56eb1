// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program the test starts, with an environment of the test's choosing, and
// waits for with a deadline. One still running when its owner goes is ended
// (SIGTERM, then SIGKILL) and reaped, so that no test leaves a process behind.
class ChildProcess {
  public:
    using Clock = std::chrono::steady_clock;

    // `arguments[0]` is looked up on this process's PATH. Standard input is
    // /dev/null; standard output goes to `output_fd` and standard error to
    // `error_fd` (both stay open in this process). Throws std::system_error
    // when it cannot start.
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, int output_fd, int error_fd);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    // The wait status once it has ended; nothing while it still runs at
    // `deadline`.
    [[nodiscard]] std::optional<int> wait_until(Clock::time_point deadline);
    [[nodiscard]] std::optional<int> ended() { return wait_until(Clock::time_point::min()); }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Where a program of that name lies on PATH; empty when it is not installed.
[[nodiscard]] std::string find_on_path(const std::string& name);

// This process's environment with `changes` made: "NAME=value" sets a
// variable, a bare "NAME" removes it.
[[nodiscard]] std::vector<std::string> environment_with(const std::vector<std::string>& changes);
