// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

using namespace std::chrono_literals;

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chenglan-desktop-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool run_xdotool(const std::string& display, std::vector<std::string> arguments,
                 std::chrono::steady_clock::time_point deadline) {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess run(arguments, environment_with({"DISPLAY=" + display}), STDERR_FILENO,
                     STDERR_FILENO);
    const std::optional<int> status = run.wait_until(deadline);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool focus_window_of(const std::string& display, pid_t pid) {
    return run_xdotool(display,
                       {"search", "--sync", "--all", "--onlyvisible", "--pid", std::to_string(pid),
                        "--name", ".", "windowfocus", "--sync"},
                       std::chrono::steady_clock::now() + 20s);
}
