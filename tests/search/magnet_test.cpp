// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/magnet.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "recording_window.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

using test_site::Request;

const std::string magnet_start = "BTUP在线观看</a>\r\n<a href=\"";
const std::string magnet_end = "\">磁力链接</a>";

std::string detail_page(const std::string& link) {
    return "<p><a href=\"/play\">" + magnet_start + link + magnet_end + "</p>";
}

class MagnetTest : public ::testing::Test {
  protected:
    void SetUp() override { site_.start(); }
    void serve(const std::string& path, std::string body) {
        std::lock_guard lock(pages_mutex_);
        pages_[path] = std::move(body);
    }
    std::vector<Text> resolve(const std::string& path) {
        RecordingWindow window;
        resolve_magnet(window.parts(), Text(site_.url(path)));
        statuses_ = window.statuses();
        return window.opened();
    }

    std::mutex pages_mutex_;
    std::map<std::string, std::string> pages_;
    test_site::TestSite site_{[this](const Request& request) {
        std::lock_guard lock(pages_mutex_);
        auto it = pages_.find(request.target);
        return it == pages_.end() ? test_site::page("gone", 404) : test_site::page(it->second);
    }};
    std::vector<Text> statuses_;
};

const std::vector<Text> resolved_statuses() {
    return {gbk("开始解析.."), gbk("开始解析..."), gbk("开始解析."),
            gbk("解析完毕，已经打开磁力链接")};
}
const std::vector<Text> failed_statuses() {
    return {gbk("开始解析.."), gbk("开始解析..."), gbk("开始解析."),
            gbk("解析失败，未找到磁力链接")};
}

TEST_F(MagnetTest, OpensTheLinkBetweenTheMarkersExactly) {
    const std::vector<std::tuple<std::string, std::string, Text>> cases = {
        {"plain", detail_page("magnet:?xt=urn:btih:ABC&dn= x "), "magnet:?xt=urn:btih:ABC&dn= x "},
        {"display name decoded to GBK", detail_page("magnet:?xt=urn:btih:1&dn=%E5%8A%9F%E5%A4%AB"),
         gbk("magnet:?xt=urn:btih:1&dn=功夫")},
        {"first start marker wins", detail_page("MAGNET:?first") + detail_page("magnet:?second"),
         "MAGNET:?first"},
    };
    int page = 0;
    for (const auto& [name, body, link] : cases) {
        const std::string path = "/found" + std::to_string(++page);
        serve(path, body);
        EXPECT_EQ(resolve(path), std::vector<Text>{link}) << name;
        EXPECT_EQ(statuses_, resolved_statuses()) << name;
    }
}

TEST_F(MagnetTest, HandsNothingButAMagnetLinkToTheDesktop) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"line feed only", "BTUP在线观看</a>\n<a href=\"magnet:?xt=1" + magnet_end},
        {"no end marker", "BTUP在线观看</a>\r\n<a href=\"magnet:?xt=1\">"},
        {"empty link", detail_page("")},
        {"file", detail_page("file:///etc/passwd")},
        {"javascript", detail_page("javascript:alert(1)")},
        {"program", detail_page("/usr/bin/xterm -e sh")},
        {"scheme lookalike", detail_page(" magnet:?xt=1")},
    };
    int page = 0;
    for (const auto& [name, body] : cases) {
        const std::string path = "/not-found" + std::to_string(++page);
        serve(path, body);
        EXPECT_TRUE(resolve(path).empty()) << name;
        EXPECT_EQ(statuses_, failed_statuses()) << name;
    }
    // No page at all: the site's refusal, not a page without a link.
    EXPECT_TRUE(resolve("/missing").empty());
    EXPECT_EQ(statuses_,
              (std::vector<Text>{gbk("开始解析.."), gbk("获取失败，网站拒绝了请求（HTTP 404）")}));
    RecordingWindow window;
    resolve_magnet(window.parts(), "");
    EXPECT_TRUE(window.opened().empty());
}

TEST_F(MagnetTest, ACopyPutsTheLinkOnTheClipboardAndNothingElse) {
    serve("/found", detail_page("magnet:?xt=urn:btih:1&dn=%E5%8A%9F%E5%A4%AB"));
    serve("/not-found", detail_page("javascript:alert(1)"));
    const std::tuple<std::string, std::vector<Text>, Text> cases[] = {
        {"/found", {gbk("magnet:?xt=urn:btih:1&dn=功夫")}, gbk("解析完毕，已复制磁力链接")},
        {"/not-found", {}, gbk("解析失败，未找到磁力链接")},
    };
    for (const auto& [path, copied, last_status] : cases) {
        SCOPED_TRACE(path);
        RecordingWindow window;
        resolve_magnet(window.parts(), Text(site_.url(path)), MagnetUse::copy);
        EXPECT_EQ(window.copied(), copied);
        EXPECT_TRUE(window.opened().empty());
        ASSERT_FALSE(window.statuses().empty());
        EXPECT_EQ(window.statuses().back(), last_status);
    }
}

TEST_F(MagnetTest, ALinkNoProgramTookIsKeptOnTheClipboardAndSaidSo) {
    serve("/found", detail_page("magnet:?xt=urn:btih:ABC"));
    RecordingWindow window;
    window.refuse_links();
    resolve_magnet(window.parts(), Text(site_.url("/found")));
    EXPECT_EQ(window.opened(), std::vector<Text>{"magnet:?xt=urn:btih:ABC"});
    EXPECT_EQ(window.copied(), std::vector<Text>{"magnet:?xt=urn:btih:ABC"});
    EXPECT_EQ(window.statuses(),
              (std::vector<Text>{gbk("开始解析.."), gbk("开始解析..."), gbk("开始解析."),
                                 gbk("没有程序打开磁力链接，已复制")}));
}

// A page cut short could hold a link cut short, or the wrong one; an error
// page is not the detail page at all, whatever it holds.
TEST_F(MagnetTest, ADetailPageThatCannotBeUsedHandsNothingOver) {
    // Cut right after the end marker: the part that came holds the whole link.
    const std::string body = detail_page("magnet:?xt=urn:btih:CUT") + "<p>more</p>";
    test_site::Reply cut = test_site::page(body);
    cut.fault = test_site::Fault::close_mid_body;
    cut.fault_after = body.find(magnet_end) + magnet_end.size();
    test_site::Reply hang_up;
    hang_up.fault = test_site::Fault::close_before_reply;
    struct Case {
        const char* name;
        test_site::Reply reply;
        const char* status;
    };
    const Case cases[] = {
        {"broken off", cut, "获取失败，请检查网络后重试"},
        {"nothing read", hang_up, "获取失败，请检查网络后重试"},
        {"not found", test_site::page(body, 404), "获取失败，网站拒绝了请求（HTTP 404）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_site::TestSite site([&c](const Request&) { return c.reply; });
        site.start();
        RecordingWindow window;
        resolve_magnet(window.parts(), Text(site.url("/detail")));
        EXPECT_EQ(window.statuses(), (std::vector<Text>{gbk("开始解析.."), gbk(c.status)}));
        EXPECT_TRUE(window.opened().empty());
    }
}

// A detail-page address that no request can be made to, or only by
// guessing at its host or port, gets a status naming its fault, not the
// network's; the site it once reached hears nothing.
TEST_F(MagnetTest, ADetailAddressThatIsNoWebAddressIsNotFetched) {
    serve("/found", detail_page("magnet:?xt=urn:btih:ABC"));
    const std::string port = std::to_string(site_.port());
    const std::pair<std::string, const char*> cases[] = {
        {"http://127.0.0.1:+" + port + "/found", "下站地址的端口有误"},
        {"http://127.0.0.1:" + port + "x/found", "下站地址的端口有误"},
        {"http://127.0.0.1[" + port + "]/found", "下站地址的主机名有误"},
        {"ftp://127.0.0.1:" + port + "/found", "下站地址不是http或https地址"},
        {"javascript:alert(1)", "下站地址不是http或https地址"},
        {"mailto:a@b.example", "下站地址不是http或https地址"},
        {"http:///found", "下站地址的主机名有误"},
        {"http://a\xA3\xAF"
         "b:" +
             port + "/found",
         "下站地址的国际域名无效"},
    };
    for (const auto& [address, status] : cases) {
        SCOPED_TRACE(address);
        RecordingWindow window;
        resolve_magnet(window.parts(), Text(address));
        EXPECT_EQ(window.statuses(), std::vector<Text>{gbk(status)});
        EXPECT_TRUE(window.opened().empty());
    }
    EXPECT_TRUE(site_.requests().empty());
}

// A row whose href is itself a magnet link names no page to read: it is
// handed over, or copied, at once.
TEST_F(MagnetTest, ARowThatIsAMagnetLinkIsHandedOverAtOnce) {
    const Text magnet("magnet:?xt=urn:btih:ABC&dn=x");
    RecordingWindow window;
    resolve_magnet(window.parts(), magnet);
    EXPECT_EQ(window.opened(), std::vector<Text>{magnet});
    EXPECT_EQ(window.statuses(), std::vector<Text>{gbk("解析完毕，已经打开磁力链接")});
    RecordingWindow copying;
    resolve_magnet(copying.parts(), magnet, MagnetUse::copy);
    EXPECT_TRUE(copying.opened().empty());
    EXPECT_EQ(copying.copied(), std::vector<Text>{magnet});
    EXPECT_TRUE(site_.requests().empty());
}

TEST_F(MagnetTest, ConcurrentWorkersEachOpenTheirOwnLink) {
    for (int i = 0; i < 8; ++i)
        serve("/d" + std::to_string(i), detail_page("magnet:?n=" + std::to_string(i)));
    RecordingWindow window;
    for (int i = 0; i < 8; ++i) {
        window.start_worker([&window](const Text& link) { resolve_magnet(window.parts(), link); },
                            Text(site_.url("/d" + std::to_string(i))));
    }
    window.join_workers();
    auto opened = window.opened();
    std::sort(opened.begin(), opened.end());
    std::vector<Text> expected;
    expected.reserve(8);
    for (int i = 0; i < 8; ++i) expected.push_back(Text("magnet:?n=" + std::to_string(i)));
    EXPECT_EQ(opened, expected);
}

}  // namespace

// A window whose desktop handler still runs when the answer is due, and ends
// as the case says: before or after another status is shown.
TEST_F(MagnetTest, AHandOffThatFailsLateSaysSoUnlessANewerStatusCame) {
    serve("/d", detail_page("magnet:?xt=urn:btih:LATE"));
    const Text opened = gbk("解析完毕，已经打开磁力链接");
    const Text not_taken = gbk("没有程序打开磁力链接，已复制");
    const Text newer = gbk("正在搜索……");
    const struct {
        const char* name;
        bool fails;
        bool newer_status_first;
        Text last_status;
        std::vector<Text> copied;
    } cases[] = {
        {"ends well", false, false, opened, {}},
        {"fails", true, false, not_taken, {Text("magnet:?xt=urn:btih:LATE")}},
        {"fails after a newer status", true, true, newer, {}},
    };
    for (const auto& hand_off : cases) {
        SCOPED_TRACE(hand_off.name);
        RecordingWindow window;
        window.take_links_pending([&window, &hand_off, &newer] {
            if (hand_off.newer_status_first) window.show_status(newer);
            return hand_off.fails;
        });
        resolve_magnet(window.parts(), Text(site_.url("/d")));
        EXPECT_EQ(window.status(), hand_off.last_status);
        EXPECT_EQ(window.copied(), hand_off.copied);
        EXPECT_EQ(window.opened(), std::vector<Text>{Text("magnet:?xt=urn:btih:LATE")});
    }
}
