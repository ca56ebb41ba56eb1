// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/update_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "check_now.h"
#include "recording_window.h"
#include "search/entry_points.h"
#include "search/program_state.h"
#include "search/result_search.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

using test_site::Request;

std::string notice(const std::string& version, const std::string& address) {
    return "<html>公告【墨川开始】" + version + "【墨川结束】" + address + "【墨川地址】</html>";
}

struct Outcome {
    std::size_t requests = 0;
    std::vector<std::string> events;
    Text box;
    std::vector<Text> opened;
};

Outcome check_against(const test_site::Reply& reply, const std::string& path = "/notice") {
    test_site::TestSite site([reply](const Request&) { return reply; });
    site.start();
    RecordingWindow window;
    EXPECT_TRUE(check_now(window, Text(site.url(path))));
    Outcome outcome{site.requests().size(), window.events(), window.get_text(Control::编辑框2),
                    window.opened()};
    for (const Text& message : window.messages()) {
        EXPECT_EQ(message, gbk("已有新版本更新，请到下载地址下载。"));
    }
    EXPECT_EQ(window.visible(Control::编辑框2), window.visible(Control::标签1));
    return outcome;
}

Outcome check_against(const std::string& body, const std::string& path = "/notice") {
    return check_against(test_site::page(body), path);
}

const std::vector<std::string> announced = {"message", "visible", "visible", "shell_open"};

TEST(UpdateCheck, OurOwnVersionShowsNothing) {
    const Outcome outcome = check_against(notice("1.5", "http://dl.example/new"));
    EXPECT_EQ(outcome.requests, 1u);
    EXPECT_TRUE(outcome.events.empty());
}

TEST(UpdateCheck, AnyOtherVersionIsAnnouncedAndItsAddressOpened) {
    for (const std::string version : {"1.6", "1.4", " 1.5", "1.5\r\n", "1.50"}) {
        const Outcome outcome = check_against(notice(version, "http://dl.example/新版"));
        EXPECT_EQ(outcome.requests, 2u) << version;
        EXPECT_EQ(outcome.events, announced) << version;
        EXPECT_EQ(outcome.box, gbk("http://dl.example/新版")) << version;
        EXPECT_EQ(outcome.opened, std::vector<Text>{gbk("http://dl.example/新版")}) << version;
    }
}

// A notice written in GBK, as its header says, is read in GBK: its markers
// are found and the address keeps its Chinese.
TEST(UpdateCheck, ANoticeIsReadInTheCharsetItNames) {
    test_site::Reply reply = test_site::page(gbk(notice("1.6", "http://dl.example/新版")).str());
    reply.headers = {"Content-Type: text/plain; charset=GBK"};
    const Outcome outcome = check_against(reply);
    EXPECT_EQ(outcome.events, announced);
    EXPECT_EQ(outcome.box, gbk("http://dl.example/新版"));
}

TEST(UpdateCheck, TheAddressFollowsTheFirstEndMarkerOfThePage) {
    const Outcome outcome = check_against("【墨川结束】HTTPS://first.example/【墨川地址】" +
                                          notice("2.0", "http://second.example/"));
    EXPECT_EQ(outcome.opened, std::vector<Text>{"HTTPS://first.example/"});
}

TEST(UpdateCheck, OnlyWebAddressesAreOpened) {
    for (const std::string address : {"file:///etc/passwd", "", "magnet:?xt=1", "/usr/bin/xterm"}) {
        const Outcome outcome = check_against(notice("1.6", address));
        EXPECT_EQ(outcome.box, gbk(address)) << address;
        EXPECT_TRUE(outcome.opened.empty()) << address;
        EXPECT_EQ(outcome.events, (std::vector<std::string>{"message", "visible", "visible"}));
    }
}

TEST(UpdateCheck, ANoticeWithoutAVersionIsSilent) {
    EXPECT_TRUE(check_against("no markers here").events.empty());
    EXPECT_EQ(check_against("no markers here").requests, 1u);
    EXPECT_TRUE(check_against(notice("", "http://x.example/")).events.empty());

    RecordingWindow window;  // nothing listens at all
    test_site::TestSite site([](const Request&) { return test_site::page(""); });
    site.start();
    const Text address(site.url("/notice"));
    site.stop();
    EXPECT_TRUE(check_now(window, address));
    EXPECT_TRUE(window.events().empty());
}

// Part of a notice may hold a version or an address that the whole page
// would not: the cuts here come after the markers they would give. An error
// page in its place is no notice either, whatever it holds.
TEST(UpdateCheck, ANoticeNotReadWholeOrRefusedOnEitherReadingCountsAsUnknown) {
    const std::string body = notice("1.6", "http://dl.example/new");
    const auto cut_after = [&body](const std::string& text) {
        test_site::Reply reply = test_site::page(body);
        reply.fault = test_site::Fault::close_mid_body;
        reply.fault_after = body.find(text) + text.size();
        return reply;
    };
    struct Case {
        const char* name;
        test_site::Reply first;
        test_site::Reply second;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"first reading cut", cut_after("【墨川结束】http"), test_site::page(body), {}},
        {"second reading cut",
         test_site::page(body),
         cut_after("【墨川地址】"),
         {"message", "visible", "visible"}},
        {"first reading refused", test_site::page(body, 404), test_site::page(body), {}},
        {"second reading refused",
         test_site::page(body),
         test_site::page(body, 500),
         {"message", "visible", "visible"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> readings{0};
        test_site::TestSite site(
            [&](const Request&) { return ++readings == 1 ? c.first : c.second; });
        site.start();
        RecordingWindow window;
        EXPECT_TRUE(check_now(window, Text(site.url("/notice"))));
        EXPECT_EQ(window.events(), c.events);
        EXPECT_EQ(window.get_text(Control::编辑框2), Text());
        EXPECT_TRUE(window.opened().empty());
    }
}

// A reading begun ahead is the check's first reading: the page is read for
// the version once, and again only for the address.
TEST(UpdateCheck, AReadingBegunAheadIsTheFirstReading) {
    struct Case {
        std::string version;
        std::size_t requests;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{"1.5", 1, {}}, Case{"1.6", 2, announced}}) {
        SCOPED_TRACE(c.version);
        const std::string body = notice(c.version, "http://dl.example/new");
        test_site::TestSite site([body](const Request&) { return test_site::page(body); });
        site.start();
        const Text address(site.url("/notice"));
        const std::shared_ptr<NoticeReading> ahead = read_notice_ahead(address);
        ASSERT_NE(ahead, nullptr);
        RecordingWindow window;
        EXPECT_TRUE(check_now(window, address, ahead));
        EXPECT_EQ(site.requests().size(), c.requests);
        EXPECT_EQ(window.events(), c.events);
    }
}

// Only the check at window creation may take the start-up reading: a later
// check reads the page as it stands then.
TEST(UpdateCheck, OnlyTheFirstCheckTakesTheReadingBegunAhead) {
    std::atomic<int> readings{0};
    test_site::TestSite site([&readings](const Request&) {
        return test_site::page(notice(++readings == 1 ? "1.5" : "1.6", "http://dl.example/new"));
    });
    site.start();
    const Text address(site.url("/notice"));
    RecordingWindow window;
    ProgramState state;
    const Workflows workflows = make_workflows(
        window.parts(), state, {.search_roots = {Text(site.url(""))}, .notice_page = address},
        read_notice_ahead(address));
    const auto check = [&] {
        bool done = false;
        workflows.check_update([&done] { done = true; });
        while (!done) {
            window.run_posted(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        window.run_posted();
    };
    check();
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_TRUE(window.events().empty());
    check();
    EXPECT_EQ(site.requests().size(), 3u);
    EXPECT_EQ(window.events(), announced);
}

TEST(UpdateCheck, TheFragmentIsNeverSent) {
    test_site::TestSite site([](const Request&) { return test_site::page(notice("1.5", "")); });
    site.start();
    RecordingWindow window;
    EXPECT_TRUE(check_now(window, Text(site.url("/notice?v=1#top"))));
    ASSERT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(site.requests()[0].target, "/notice?v=1");
    EXPECT_EQ(site.requests()[0].version, "HTTP/1.0");
}

// A notice site that takes the connection and never answers holds the
// check back no longer than the reading limit, on either reading; what the
// reading brings later changes nothing.
TEST(UpdateCheck, AReadingPastTheLimitEndsTheCheckInSilence) {
    for (const bool hold_second : {false, true}) {
        SCOPED_TRACE(hold_second ? "second reading held" : "first reading held");
        test_site::TestSite site(
            [](const Request&) { return test_site::page(notice("1.6", "http://dl.example/new")); });
        site.start();
        RecordingWindow window;
        bool done = false;
        if (!hold_second) window.hold_background();
        check_update(window.parts(), Text(site.url("/notice")), [&done] { done = true; });
        if (hold_second) {
            window.hold_background();
            window.run_posted(0);
            ASSERT_EQ(window.messages().size(), 1u);
        }
        window.run_posted(notice_reading_limit_ms - 1);
        EXPECT_FALSE(done);
        window.run_posted(1);
        EXPECT_TRUE(done);
        EXPECT_TRUE(window.finish_background());
        window.run_posted();
        EXPECT_TRUE(window.opened().empty());
        EXPECT_EQ(window.get_text(Control::编辑框2), Text());
        EXPECT_EQ(window.messages().size(), hold_second ? 1u : 0u);
    }
}

}  // namespace
