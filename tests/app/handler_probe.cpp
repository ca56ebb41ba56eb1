// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Stands in for xdg-open (a link to it first on PATH) and writes what it was
// given besides its argument, to the file that HANDLER_PROBE_OUT names:
//   descriptors: the open descriptors, in order, its own listing's left out
//   blocked: how many signals are blocked
//   ignored: how many standard signals are ignored
// It exits with 0: the link is taken.

#include <dirent.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

std::set<int> open_descriptors() {
    std::set<int> descriptors;
    DIR* listing = opendir("/proc/self/fd");
    if (listing == nullptr) return descriptors;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const int descriptor = std::atoi(name.c_str());
        if (descriptor != dirfd(listing)) descriptors.insert(descriptor);
    }
    closedir(listing);
    return descriptors;
}

int blocked_signals() {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    int count = 0;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) count += sigismember(&blocked, signal) == 1;
    return count;
}

int ignored_signals() {
    int count = 0;
    for (int signal = 1; signal < SIGRTMIN; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) ++count;
    }
    return count;
}

}  // namespace

int main() {
    // Looked at before the output file adds a descriptor of its own.
    const std::set<int> descriptors = open_descriptors();
    const char* out = std::getenv("HANDLER_PROBE_OUT");
    if (out == nullptr) return 1;
    std::ofstream file(std::string(out) + ".part");
    file << "descriptors:";
    for (const int descriptor : descriptors) file << ' ' << descriptor;
    file << "\nblocked: " << blocked_signals() << "\nignored: " << ignored_signals() << '\n';
    file.close();
    // Whole or not at all, for the test that waits for it.
    return std::rename((std::string(out) + ".part").c_str(), out) == 0 ? 0 : 1;
}
