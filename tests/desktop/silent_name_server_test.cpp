// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on an X server of its own, with a name server that hears
// every query and never answers: Esc during a search whose site's name is
// still being looked up ends the program at once, with status 0. The
// program sees the silent server through a resolv.conf of the test's,
// mounted over /etc/resolv.conf in a mount namespace of its own.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "desktop_session.h"
#include "virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A UDP socket on port 53 of a loopback address that reads queries and
// answers none. Another test run may hold 127.0.0.77, so the next free one
// of a few is taken.
class SilentNameServer {
  public:
    SilentNameServer() {
        for (int last = 77; last < 99 && address_.empty(); ++last) {
            const std::string address = "127.0.0." + std::to_string(last);
            const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in where{};
            where.sin_family = AF_INET;
            where.sin_port = htons(53);
            inet_pton(AF_INET, address.c_str(), &where.sin_addr);
            if (bind(udp, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
                socket_ = udp;
                address_ = address;
            } else {
                close(udp);
            }
        }
    }
    ~SilentNameServer() {
        if (socket_ >= 0) close(socket_);
    }
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    // Empty when no address could be had.
    [[nodiscard]] const std::string& address() const { return address_; }

    // Whether a query came by `deadline`; it is read and left unanswered.
    [[nodiscard]] bool query_heard(Clock::time_point deadline) const {
        while (Clock::now() < deadline) {
            pollfd ready{socket_, POLLIN, 0};
            if (poll(&ready, 1, 50) == 1) {
                char query[512];
                if (recv(socket_, query, sizeof query, 0) > 0) return true;
            }
        }
        return false;
    }

  private:
    int socket_ = -1;
    std::string address_;
};

// Whether this process may make a mount namespace and mount in it: as root,
// as the tests run in CI.
bool can_mount_privately() {
    ChildProcess trial({"unshare", "--mount", "true"}, environment_with({}), STDERR_FILENO,
                       STDERR_FILENO);
    const std::optional<int> status = trial.wait_until(Clock::now() + 10s);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(SilentNameServerTest, EscDuringANameLookupThatNeverEndsEndsTheProgramAtOnce) {
    if (find_on_path("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    ASSERT_FALSE(find_on_path("xdotool").empty()) << "xdotool is not installed (package xdotool)";
    if (!can_mount_privately()) GTEST_SKIP() << "no mount namespace of our own (not root?)";
    const SilentNameServer name_server;
    if (name_server.address().empty()) GTEST_SKIP() << "no loopback address free on port 53";

    const ScratchFolder folder;
    const VirtualDisplay display(folder.file("xvfb.log"));
    // The lookup would outlast the test many times over.
    std::ofstream(folder.file("resolv.conf"))
        << "nameserver " << name_server.address() << "\noptions timeout:30 attempts:2\n";
    const int log =
        open(folder.file("program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_NE(log, -1);
    ChildProcess program(
        {"unshare", "--mount", "--propagation", "private", "sh", "-c",
         "mount --bind \"$1\" /etc/resolv.conf && shift && exec \"$@\"", "sh",
         folder.file("resolv.conf"), CHENGLAN_PROGRAM, "--no-update-check", "--search-root",
         "http://chenglan-silent.example/"},
        environment_with({"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY",
                          "CHENGLAN_SEARCH_ROOT", "CHENGLAN_NOTICE_URL", "CHENGLAN_DEBUG",
                          "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.file("no-session-bus"),
                          "XDG_CONFIG_HOME=" + folder.file("config"),
                          "XDG_CONFIG_DIRS=" + folder.file("system-config")}),
        log, log);
    close(log);
    const auto program_log = [&folder] {
        return "the program wrote:\n" + read_file(folder.file("program.log"));
    };
    ASSERT_TRUE(focus_window_of(display.name(), program.pid())) << program_log();

    // The keyword box has the focus and its first keyword: the search asks
    // for the site's name, and no answer comes.
    ASSERT_TRUE(run_xdotool(display.name(), {"key", "Return"}, Clock::now() + 10s));
    ASSERT_TRUE(name_server.query_heard(Clock::now() + 20s)) << program_log();

    const Clock::time_point pressed = Clock::now();
    ASSERT_TRUE(run_xdotool(display.name(), {"key", "Escape"}, Clock::now() + 10s));
    const std::optional<int> status = program.wait_until(pressed + 5s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
    RecordProperty("exit_after_esc_ms", std::to_string(took.count()));
    std::cout << "ended " << took.count() << " ms after Esc was typed\n";
    ASSERT_TRUE(status) << "still running 5 s after Esc; " << program_log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "wait status " << *status << "; " << program_log();
}

}  // namespace
