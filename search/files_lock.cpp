// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/files_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "search/whole_file.h"

namespace {

constexpr mode_t private_folder = 0700;
constexpr mode_t private_file = 0600;
// How often a wait that may be called off asks whether to go on waiting.
constexpr std::chrono::milliseconds lock_poll{10};

}  // namespace

FilesLock::FilesLock(const std::string& folder, const std::function<bool()>& may_wait) {
    error_ = whole_file::make_folders(folder, private_folder);
    if (error_ != 0) return;
    const std::string name = folder + "/" + file_name;
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, private_file);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    const int how = may_wait ? LOCK_EX | LOCK_NB : LOCK_EX;
    while (::flock(fd_, how) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || !may_wait()) {
            error_ = errno;
            return;
        }
        std::this_thread::sleep_for(lock_poll);
    }
}

FilesLock::~FilesLock() {
    // Closing lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}
