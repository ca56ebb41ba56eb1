// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on an X server of its own, started as a launcher starts
// it, with a start-up notice: Qt takes DESKTOP_STARTUP_ID out of the
// environment as its window system starts. The program's own threads read
// the environment (ICU, the name resolver), so none of them may run by then;
// a probe loaded into the program counts them at that moment.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "demo_pages.h"
#include "desktop_session.h"
#include "test_site.h"
#include "virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(EnvironmentOrderTest, NoThreadOfTheProgramRunsWhenQtTakesTheStartUpNoticeOut) {
    if (find_on_path("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    std::atomic<int> notices{0};
    test_site::TestSite site([&notices, &site](const test_site::Request& request) {
        if (request.target != "/notice.html") return test_site::page("", 404);
        ++notices;
        return test_site::page(demo_pages::notice_page(site.url(""), "1.5"));
    });
    site.start();
    const ScratchFolder folder;
    const VirtualDisplay display(folder.file("xvfb.log"));
    const std::string probe_file = folder.file("probe");
    const int log =
        open(folder.file("program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_NE(log, -1);
    ChildProcess program(
        {CHENGLAN_PROGRAM, "--search-root", site.url(""), "--notice-url", site.url("/notice.html")},
        environment_with({"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY",
                          "CHENGLAN_SEARCH_ROOT", "CHENGLAN_NOTICE_URL", "CHENGLAN_DEBUG",
                          "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.file("no-session-bus"),
                          "XDG_CONFIG_HOME=" + folder.file("config"),
                          "XDG_CONFIG_DIRS=" + folder.file("system-config"),
                          "DESKTOP_STARTUP_ID=chenglan-test-1_TIME0",
                          std::string("LD_PRELOAD=") + THREAD_ORDER_PROBE,
                          // The sanitizers' runtime wants to come first; the
                          // probe only passes calls on.
                          "ASAN_OPTIONS=verify_asan_link_order=0",
                          "CHENGLAN_THREAD_PROBE_FILE=" + probe_file}),
        log, log);
    close(log);

    // The update check's notice page is read on one of the program's
    // threads, and the probe writes its line when Qt takes the variable out.
    const Clock::time_point deadline = Clock::now() + 20s;
    while ((notices == 0 || read_file(probe_file).empty()) && Clock::now() < deadline &&
           !program.ended()) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_GT(notices, 0) << "the program wrote:\n" << read_file(folder.file("program.log"));
    EXPECT_EQ(read_file(probe_file), "taken out with 0 running\n");
}

}  // namespace
