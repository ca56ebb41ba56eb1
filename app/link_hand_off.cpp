// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/link_hand_off.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// The environment, handed on to xdg-open as it is.
extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool debugging() {
    const char* debug = std::getenv("CHENGLAN_DEBUG");
    return debug != nullptr && *debug != '\0';
}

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

// Starts xdg-open with `argument`; its process id, or nothing when it could
// not be started. It reads nothing, and writes to our standard error only
// when debugging: a person who double-clicks a row has no terminal to read.
std::optional<pid_t> start_xdg_open(const std::string& argument) {
    SpawnSetUp set_up;
    posix_spawn_file_actions_addopen(&set_up.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (debugging()) {
        posix_spawn_file_actions_adddup2(&set_up.actions, STDERR_FILENO, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&set_up.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&set_up.actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // What the window system set aside for itself is not the handler's.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&set_up.attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&set_up.attributes, &none);
    posix_spawnattr_setflags(&set_up.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string program = "xdg-open";
    std::string given = argument;
    char* arguments[] = {program.data(), given.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", &set_up.actions, &set_up.attributes, arguments, environ) !=
        0)
        return std::nullopt;
    return pid;
}

// How xdg-open has ended so far.
enum class Ending { running, succeeded, failed };

Ending ending_of(pid_t pid) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) return Ending::running;
    if (ended == -1 && errno == EINTR) return Ending::running;
    if (ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return Ending::succeeded;
    return Ending::failed;
}

// Looks at xdg-open every few milliseconds until it ends, `until` comes, or
// the program closes. There is no wait to be woken from: nothing is left
// waiting at close.
Ending watch(pid_t pid, std::optional<Clock::time_point> until,
             const std::function<bool()>& while_open) {
    for (;;) {
        const Ending ending = ending_of(pid);
        if (ending != Ending::running) return ending;
        if ((until && Clock::now() >= *until) || (while_open && !while_open()))
            return Ending::running;
        std::this_thread::sleep_for(20ms);
    }
}

Desktop::HandOff hand_to_xdg_open(const QString& link, std::chrono::milliseconds patience,
                                  const std::function<bool()>& while_open) {
    // Magnet links come with spaces and non-ASCII names as the page had
    // them; the program at the other end gets the link in its encoded form.
    const std::string argument = QUrl(link, QUrl::TolerantMode).toEncoded().toStdString();
    const std::optional<pid_t> pid = start_xdg_open(argument);
    if (!pid) return {};
    const Ending ending = watch(*pid, Clock::now() + patience, while_open);
    if (ending != Ending::running)
        return {.taken = ending == Ending::succeeded, .failed_later = {}};
    return {.taken = true, .failed_later = [pid = *pid, while_open] {
                return watch(pid, std::nullopt, while_open) == Ending::failed;
            }};
}

}  // namespace

LinkHandOff desktop_link_hand_off(std::chrono::milliseconds patience) {
    return [patience](const QString& link, const std::function<bool()>& while_open) {
        return hand_to_xdg_open(link, patience, while_open);
    };
}
