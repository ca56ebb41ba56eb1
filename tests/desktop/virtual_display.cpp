// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

// Closes a file descriptor on every path.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ != -1) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_;
};

// The digits that the server writes to `fd` once it is ready, up to its
// line end; empty when none come by `deadline`.
std::string read_display_number(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string number;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wanted{.fd = fd, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || poll(&wanted, 1, static_cast<int>(left.count())) <= 0) return {};
        char c = 0;
        if (read(fd, &c, 1) != 1) return {};
        if (c == '\n') return number;
        number += c;
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& log_file) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
    const Descriptor reading(ends[0]);
    {
        // Only the server keeps the writing end open: should it end early,
        // the reading below sees the pipe close at once.
        const Descriptor writing(ends[1]);
        const Descriptor log(
            open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (log.get() == -1) throw std::runtime_error("cannot write " + log_file);
        // -displayfd: the server takes the first free display number and
        // writes it to its standard output once it accepts connections.
        // -noreset keeps it up between clients.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset",
                                     "-screen", "0", "1024x768x24"},
            environment_with({}), writing.get(), log.get());
    }
    const std::string number = read_display_number(
        reading.get(), std::chrono::steady_clock::now() + std::chrono::seconds(10));
    if (number.empty()) throw std::runtime_error("Xvfb gave no display number; see " + log_file);
    name_ = ":" + number;
}
