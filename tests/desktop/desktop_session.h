// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// What the tests that run the built program on a display of their own share:
// a scratch folder, and xdotool for the keys a person types.

// A folder of the test's own, gone with everything in it when the test ends.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] std::string file(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The whole of a file; empty when it cannot be read.
[[nodiscard]] std::string read_file(const std::string& path);

// Runs xdotool with `arguments` on `display`; true when it ends well by
// `deadline`.
[[nodiscard]] bool run_xdotool(const std::string& display, std::vector<std::string> arguments,
                               std::chrono::steady_clock::time_point deadline);

// Gives the keyboard to the window of process `pid` once it shows: there is
// no window manager to give it. True when it did within 20 s.
[[nodiscard]] bool focus_window_of(const std::string& display, pid_t pid);
