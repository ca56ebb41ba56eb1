// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/link_hand_off.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/link_uri.h"

// The environment, handed on to xdg-open as it is.
extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Frees what a posix_spawn call was given, on every path.
struct SpawnSetUp {
    SpawnSetUp() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetUp() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetUp(const SpawnSetUp&) = delete;
    SpawnSetUp& operator=(const SpawnSetUp&) = delete;

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
};

// xdg-open reads nothing, and writes to our standard error only when asked:
// a person who double-clicks a row has no terminal to read. Every other
// descriptor of ours (libcurl's sockets among them, which it opens without
// close-on-exec) is closed: a handler that xdg-open runs in the foreground
// would keep them for its whole life.
void give_only_standard_streams(posix_spawn_file_actions_t& actions, bool show_output) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (show_output) {
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
}

// Every standard signal at its default and none blocked: what we or the
// window system set aside (SIGPIPE ignored, say) is not the handler's, and an
// ignored SIGCHLD would break its own waits for its children.
void give_default_signals(posix_spawnattr_t& attributes) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal = 1; signal < SIGRTMIN; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// Starts xdg-open with `argument`; its process id, or nothing when it could
// not be started.
std::optional<pid_t> start_xdg_open(const std::string& argument, bool show_output) {
    SpawnSetUp set_up;
    give_only_standard_streams(set_up.actions, show_output);
    give_default_signals(set_up.attributes);
    std::string program = "xdg-open";
    std::string given = argument;
    char* arguments[] = {program.data(), given.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", &set_up.actions, &set_up.attributes, arguments, environ) !=
        0)
        return std::nullopt;
    return pid;
}

// How xdg-open has ended so far. `unknown`: it is no child we can wait for
// (SIGCHLD was ignored after all, and the system reaped it).
enum class Ending { running, succeeded, failed, unknown };

Ending ending_of(pid_t pid) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) return Ending::running;
    if (ended == -1) return errno == EINTR ? Ending::running : Ending::unknown;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Ending::succeeded;
    return Ending::failed;
}

// Each xdg-open no longer watched, until it has ended and been reaped, so
// that none is left behind as a zombie for the rest of the program's run.
// Any thread that hands a link off reaps them; the lock keeps the list whole.
class LeftRunning {
  public:
    void add(pid_t pid) {
        const std::lock_guard lock(lock_);
        try {
            pids_.push_back(pid);
        } catch (...) {
            // Out of memory: it stays a zombie until the program ends.
        }
    }
    void reap_ended() {
        const std::lock_guard lock(lock_);
        std::erase_if(pids_, [](pid_t pid) { return ending_of(pid) != Ending::running; });
    }

  private:
    std::mutex lock_;
    std::vector<pid_t> pids_;
};

LeftRunning& left_running() {
    static LeftRunning left;
    return left;
}

// Looks at xdg-open every few milliseconds until it ends, `until` comes, or
// the program closes. There is no wait to be woken from: nothing is left
// waiting at close. One that is still running is left to run, no longer
// watched.
Ending watch(pid_t pid, Clock::time_point until, const std::function<bool()>& while_open) {
    for (;;) {
        const Ending ending = ending_of(pid);
        if (ending != Ending::running) return ending;
        if (Clock::now() >= until || (while_open && !while_open())) return Ending::running;
        std::this_thread::sleep_for(20ms);
    }
}

Desktop::HandOff hand_to_xdg_open(const std::string& argument, const HandOffLimits& limits,
                                  const std::function<bool()>& while_open) {
    left_running().reap_ended();
    const Clock::time_point started = Clock::now();
    const std::optional<pid_t> pid = start_xdg_open(argument, limits.show_output);
    if (!pid) return {};
    const Ending ending = watch(*pid, started + limits.patience, while_open);
    // An ending we cannot know is no refusal: it counts as taken.
    if (ending != Ending::running) return {.taken = ending != Ending::failed, .failed_later = {}};
    const Clock::time_point last_look = started + limits.late_watch;
    return {.taken = true, .failed_later = [pid = *pid, last_look, while_open] {
                const Ending late = watch(pid, last_look, while_open);
                if (late == Ending::running) left_running().add(pid);
                return late == Ending::failed;
            }};
}

}  // namespace

LinkHandOff desktop_link_hand_off(const HandOffLimits& limits) {
    return [limits](const QString& link, const std::function<bool()>& while_open) {
        // The program at the other end gets the link in the form the
        // clipboard gets it.
        return hand_to_xdg_open(link_uri(link).toStdString(), limits, while_open);
    };
}

FileHandOff desktop_file_hand_off(const HandOffLimits& limits) {
    return [limits](const std::string& path, const std::function<bool()>& while_open) {
        if (!path.starts_with('/')) return Desktop::HandOff{};
        return hand_to_xdg_open(path, limits, while_open);
    };
}

void restore_default_child_signal() {
    struct sigaction action {};
    if (sigaction(SIGCHLD, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
        action.sa_handler = SIG_DFL;
        static_cast<void>(sigaction(SIGCHLD, &action, nullptr));
    }
}
