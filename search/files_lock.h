// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

// The one lock under which every window changes the person's files, the
// search history and the user's settings file alike: an flock on
// "history.lock" in the state folder (made with mode 0700 when missing).
// Each change reads the file under it and writes it whole before letting go,
// so two windows that change different lines, or different files, never
// lose each other's change.
class FilesLock {
  public:
    // Holds the lock from construction to destruction; error() is set when
    // it could not be had. Without `may_wait` it waits as long as another
    // holds the lock; with it, it gives up (EWOULDBLOCK) once that says so,
    // asked every few milliseconds on the calling thread.
    FilesLock(const std::string& folder, const std::function<bool()>& may_wait);
    ~FilesLock();
    FilesLock(const FilesLock&) = delete;
    FilesLock& operator=(const FilesLock&) = delete;

    // An errno value, 0 once the lock is held.
    [[nodiscard]] int error() const { return error_; }

    static constexpr const char* file_name = "history.lock";

  private:
    int error_ = 0;
    int fd_ = -1;
};
