// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace {

using namespace std::chrono_literals;

// What posix_spawnp was given, freed on every path.
struct SpawnSetUp {
    SpawnSetUp() { posix_spawn_file_actions_init(&actions); }
    ~SpawnSetUp() { posix_spawn_file_actions_destroy(&actions); }
    SpawnSetUp(const SpawnSetUp&) = delete;
    SpawnSetUp& operator=(const SpawnSetUp&) = delete;

    posix_spawn_file_actions_t actions{};
};

// The NULL-terminated array of C strings that exec wants, over `strings`.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    // exec takes char* but does not write through it; the pointers stay valid only while `strings`
    // lives.
    for (const std::string& string : strings) out.push_back(const_cast<char*>(string.c_str()));
    out.push_back(nullptr);
    return out;
}

// Without an '=' the whole string is the name, so "B" and "B=1" compare as the same variable.
std::string_view name_of(std::string_view variable) {
    return variable.substr(0, variable.find('='));
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, int output_fd,
                           int error_fd) {
    SpawnSetUp set_up;
    // Standard input is taken from /dev/null, so the child cannot read the test's terminal.
    posix_spawn_file_actions_addopen(&set_up.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&set_up.actions, output_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&set_up.actions, error_fd, STDERR_FILENO);
    std::vector<char*> argv = c_strings(arguments);
    std::vector<char*> envp = c_strings(environment);
    // Searches PATH for argv[0] and returns an error number instead of setting errno.
    const int error =
        posix_spawnp(&pid_, argv[0], &set_up.actions, nullptr, argv.data(), envp.data());
    if (error != 0) throw std::system_error(error, std::generic_category(), arguments[0]);
}

ChildProcess::~ChildProcess() {
    // ended() makes one WNOHANG check, since its deadline has already passed.
    if (ended()) return;
    kill(pid_, SIGTERM);
    if (wait_until(Clock::now() + 2s)) return;
    kill(pid_, SIGKILL);
    // After SIGKILL a blocking wait reaps the child.
    waitpid(pid_, nullptr, 0);
}

std::optional<int> ChildProcess::wait_until(Clock::time_point deadline) {
    // The status is cached because a reaped pid cannot be waited for again.
    while (!status_) {
        int status = 0;
        // Returns 0 while the child still runs, and -1 with EINTR is simply tried again.
        const pid_t waited = waitpid(pid_, &status, WNOHANG);
        if (waited == pid_) {
            status_ = status;
        } else if (waited == -1 && errno != EINTR) {
            // Not ours to wait for any more: nothing will ever tell its end.
            status_ = -1;
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(5ms);
        }
    }
    return status_;
}

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const std::string_view folder = folders.substr(0, folders.find(':'));
        // The min covers the last entry, which has no ':' after it. "/a::/b" tries /a, then .,
        // then /b.
        folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
        std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> out;
    // Copies every variable except those named by a change. With changes {"A=1","B"}, both A and B
    // are removed, then only A=1 is appended.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        bool changed = false;
        for (const std::string& change : changes) {
            changed = changed || name_of(change) == name_of(*variable);
        }
        if (!changed) out.emplace_back(*variable);
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) out.push_back(change);
    }
    return out;
}
