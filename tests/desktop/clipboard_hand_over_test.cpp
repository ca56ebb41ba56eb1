// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on an X server of its own, with a clipboard manager
// running: what the user leaves on the clipboard must reach the manager when
// the window closes, and the program must still end at once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "clipboard_manager.h"
#include "demo_pages.h"
#include "desktop_session.h"
#include "test_site.h"
#include "virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The one row's detail page, and the link it carries as the clipboard gets
// it: a URI, its name with the space percent-encoded.
constexpr const char* detail_target = "/d/1-1.html";
constexpr const char* magnet_link =
    "magnet:?xt=urn:btih:c0ffee1e10000000000000000000000000000000"
    "&dn=%E6%BE%84%E5%B2%9A%E6%BC%94%E7%A4%BA%201-1";

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

struct HandOverCase {
    const char* name;
    // Typed with the result list focused: Home makes its one row current,
    // then the keys that act on it.
    std::vector<std::string> row_keys;
    // Whether the row goes to xdg-open first, which fails.
    bool handed_to_xdg_open;
};

void PrintTo(const HandOverCase& test, std::ostream* out) { *out << test.name; }

class ClipboardHandOverTest : public testing::TestWithParam<HandOverCase> {
  protected:
    void SetUp() override {
        if (find_on_path("Xvfb").empty()) {
            GTEST_SKIP() << "Xvfb is not installed (package xvfb): there is no X server to run "
                            "the window on";
        }
        ASSERT_FALSE(find_on_path("xdotool").empty())
            << "xdotool is not installed (package xdotool): it types the keys";
        display_ = std::make_unique<VirtualDisplay>(folder_.file("xvfb.log"));
        manager_ = std::make_unique<ClipboardManager>(display_->name());
        ASSERT_TRUE(manager_->owns_manager_selection());
        write_xdg_open_stand_in();
        site_.start();
    }

    // A stand-in xdg-open, first on the program's PATH, that notes its
    // argument and fails as a desktop with no handler for the link does.
    void write_xdg_open_stand_in() const {
        std::filesystem::create_directory(folder_.file("bin"));
        const std::string path = folder_.file("bin/xdg-open");
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << folder_.file("calls")
                            << "'\nexit 3\n";
        chmod(path.c_str(), 0700);
    }

    void start_program() {
        const char* path = std::getenv("PATH");
        const std::vector<std::string> environment = environment_with({
            "DISPLAY=" + display_->name(),
            "QT_QPA_PLATFORM=xcb",
            "WAYLAND_DISPLAY",
            "CHENGLAN_SEARCH_ROOT",
            "CHENGLAN_NOTICE_URL",
            "CHENGLAN_DEBUG",
            // A session bus address where none listens: the program reaches
            // no desktop session of the person running the tests. Left
            // unset, libdbus tries to start a bus of its own and, failing,
            // leaks a buffer that the AddressSanitizer build reports as the
            // program ends.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_.file("no-session-bus"),
            "XDG_CONFIG_HOME=" + folder_.file("config"),
            "XDG_CONFIG_DIRS=" + folder_.file("system-config"),
            "PATH=" + folder_.file("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
        });
        const int log = open(folder_.file("program.log").c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_NE(log, -1);
        program_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{CHENGLAN_PROGRAM, "--search-root", site_.url(""),
                                     "--notice-url", site_.url("/notice.html")},
            environment, log, log);
        close(log);
    }

    // Typed into the window that has the focus, as a keyboard would.
    void press(const std::vector<std::string>& keys) const {
        std::vector<std::string> arguments{"key"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        ASSERT_TRUE(run_xdotool(display_->name(), arguments, Clock::now() + 10s));
    }

    [[nodiscard]] bool focus_window() const {
        return focus_window_of(display_->name(), program_->pid());
    }

    [[nodiscard]] bool asked_for(const std::string& target_start,
                                 Clock::time_point deadline) const {
        while (true) {
            for (const test_site::Request& request : site_.requests()) {
                if (request.target.starts_with(target_start)) return true;
            }
            if (Clock::now() >= deadline || program_->ended()) return false;
            std::this_thread::sleep_for(10ms);
        }
    }

    // The rows come from the search's worker in their own time, and keys
    // that reach an empty list do nothing: they go again until the row's
    // detail page is asked for.
    [[nodiscard]] bool act_on_row(const std::vector<std::string>& keys) const {
        const Clock::time_point deadline = Clock::now() + 20s;
        std::vector<std::string> typed{"Home"};
        typed.insert(typed.end(), keys.begin(), keys.end());
        while (Clock::now() < deadline) {
            press(typed);
            if (asked_for(detail_target, Clock::now() + 3s)) return true;
        }
        return false;
    }

    [[nodiscard]] bool clipboard_holds(const std::string& text) const {
        const Clock::time_point deadline = Clock::now() + 20s;
        while (manager_->clipboard_text() != text) {
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // The program's wait status once it has ended by `deadline`, the manager
    // answering meanwhile.
    [[nodiscard]] std::optional<int> serve_until_ended(Clock::time_point deadline) const {
        std::optional<int> status = program_->ended();
        while (!status && Clock::now() < deadline) {
            manager_->serve_until(std::min(deadline, Clock::now() + 10ms));
            status = program_->ended();
        }
        return status;
    }

    [[nodiscard]] std::string program_log() const {
        return "the program wrote:\n" + read_file(folder_.file("program.log"));
    }
    [[nodiscard]] std::vector<std::string> xdg_open_calls() const {
        return lines_of(folder_.file("calls"));
    }

  private:
    ScratchFolder folder_;
    std::unique_ptr<VirtualDisplay> display_;
    test_site::TestSite site_{[this](const test_site::Request& request) {
        const std::string root = site_.url("");
        if (request.target == "/notice.html") {
            return test_site::page(demo_pages::notice_page(root, "1.5"));
        }
        if (request.target.starts_with("/s/")) {
            return test_site::page("<ul><li><a href=\"" + root + detail_target +
                                   "\">澄岚演示 1-1</a></li><li></ul>");
        }
        if (request.target == detail_target) return test_site::page(demo_pages::detail_page("1-1"));
        return test_site::page("not here", 404);
    }};

  protected:
    std::unique_ptr<ClipboardManager> manager_;
    std::unique_ptr<ChildProcess> program_;
};

TEST_P(ClipboardHandOverTest, TheLinkLeftOnTheClipboardReachesTheManagerAsEscEndsTheProgram) {
    start_program();
    ASSERT_TRUE(focus_window()) << program_log();
    // The keyword box has the focus and its first keyword.
    press({"Return"});
    ASSERT_TRUE(asked_for("/s/", Clock::now() + 20s)) << program_log();
    press({"Tab", "Tab"});
    ASSERT_TRUE(act_on_row(GetParam().row_keys)) << program_log();
    ASSERT_TRUE(clipboard_holds(magnet_link)) << program_log();
    const std::vector<std::string> calls = xdg_open_calls();
    if (GetParam().handed_to_xdg_open) {
        // Keys typed again on a machine too slow to answer within the
        // attempt's wait may have handed the row over twice.
        ASSERT_FALSE(calls.empty());
        for (const std::string& call : calls) {
            EXPECT_TRUE(call.starts_with("magnet:?xt=urn:btih:c0ffee1e1")) << call;
        }
    } else {
        EXPECT_TRUE(calls.empty());
    }

    const Clock::time_point pressed = Clock::now();
    press({"Escape"});
    const std::optional<int> status = serve_until_ended(pressed + 3s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
    RecordProperty("exit_after_esc_ms", std::to_string(took.count()));
    std::cout << "ended " << took.count() << " ms after Esc was typed\n";

    // Qt waits up to 5 s for a clipboard manager that does not answer.
    ASSERT_TRUE(status) << "still running 3 s after Esc; " << program_log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "wait status " << *status << "; " << program_log();
    EXPECT_EQ(manager_->saved(), std::vector<std::optional<std::string>>{magnet_link})
        << program_log();
}

INSTANTIATE_TEST_SUITE_P(, ClipboardHandOverTest,
                         testing::Values(HandOverCase{"CopiedFromTheRowMenu", {"Menu", "c"}, false},
                                         HandOverCase{"LeftByAFailedHandOff", {"Return"}, true}),
                         [](const testing::TestParamInfo<HandOverCase>& info) {
                             return info.param.name;
                         });

}  // namespace
