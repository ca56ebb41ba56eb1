// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into the program with LD_PRELOAD: counts the threads that the
// program's own code starts (a start routine in the program, in the C++
// library's std::thread or in libcurl; not Qt's threads nor GLib's), and
// when Qt takes DESKTOP_STARTUP_ID out of the environment, writes to the
// file named by CHENGLAN_THREAD_PROBE_FILE how many had started by then. The
// program itself is not changed.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> threads_of_the_program{0};
// Read at load, while the process has one thread.
const char* const report_file = std::getenv("CHENGLAN_THREAD_PROBE_FILE");

bool started_by_the_program(void* (*routine)(void*)) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(routine), &info) == 0 || info.dli_fname == nullptr) {
        return false;
    }
    const char* path = info.dli_fname;
    // glibc names the program itself as it was started.
    return std::strcmp(path, program_invocation_name) == 0 ||
           std::strstr(path, "libstdc++") != nullptr || std::strstr(path, "libcurl") != nullptr;
}

void report(int started) {
    if (report_file == nullptr) return;
    const int file = open(report_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "taken out with %d running\n", started);
    static_cast<void>(!write(file, line, static_cast<std::size_t>(length)));
    close(file);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (started_by_the_program(routine)) ++threads_of_the_program;
    return real(thread, attributes, routine, argument);
}

extern "C" int unsetenv(const char* name) {
    using Unset = int (*)(const char*);
    static const auto real = reinterpret_cast<Unset>(dlsym(RTLD_NEXT, "unsetenv"));
    const int result = real(name);
    if (std::strcmp(name, "DESKTOP_STARTUP_ID") == 0) report(threads_of_the_program.load());
    return result;
}
