// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Searching a site through its definition, and following its rows' links,
// against a loopback site: the requests on the wire, the rows listed with
// their own links, the statuses of answers that hold no rows, and the magnet
// link on the row, on the detail page and from an info-hash.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "compiled_definition.h"
#include "recording_window.h"
#include "search/entry_points.h"
#include "search/program_state.h"
#include "search/reading/compiled_site.h"
#include "search/result_search.h"
#include "search/site_magnet.h"
#include "search/site_pace.h"
#include "search/texts.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

using test_site::Reply;
using test_site::Request;

DefinitionSite compiled(const std::string& yaml, reading::SettingValues settings = {}) {
    return compiled_definition(yaml, std::move(settings));
}

// A definition of a table site; `search` is its search block's paths and
// inputs, `more` what follows the fields.
std::string definition(const std::string& search, const std::string& more = {}) {
    return R"(---
id: table-test
name: Table test
type: public
encoding: UTF-8
links:
  - http://127.0.0.1/
settings:
  - name: sort
    type: text
    default: added
search:
  headers:
    X-Sort: ["{{ .Config.sort }}"]
)" + search +
           R"(
  error:
    - selector: p.refused
  rows:
    selector: table > tbody > tr
  fields:
    title:
      selector: td.name a
    details:
      selector: td.name a
      attribute: href
    download:
      selector: a.get
      attribute: href
      optional: true
    infohash:
      selector: td.hash
      optional: true
)" + more;
}

const std::string two_paths = R"(  paths:
    - path: first
    - path: second
  inputs:
    q: "{{ .Keywords }}"
    p: "{{ .Query.Page }}")";

const std::string download_block = R"(download:
  selectors:
    - selector: a.magnet
      attribute: href
  infohash:
    hash:
      selector: dd.hash
    title:
      selector: h1
)";

std::string row(const std::string& title, const std::string& details,
                const std::string& extra = {}) {
    return "<tr><td class=name><a href=\"" + details + "\">" + title + "</a></td>" + extra +
           "</tr>";
}

Reply table(const std::string& rows) {
    return test_site::page("<html><body><table>" + rows + "</table></body></html>");
}

class SiteSearchTest : public ::testing::Test {
  protected:
    void serve(test_site::Handler handler, const DefinitionSite& site) {
        site_ = std::make_unique<test_site::TestSite>(std::move(handler));
        site_->start();
        search_ = std::make_unique<ResultSearch>(
            window_, window_, state_,
            SearchSite{.roots = {Text(site_->url("/"))}, .definition = site}, list_site_);
    }
    void search(const char* keyword) {
        window_.set_text(Control::编辑框1, gbk(keyword));
        search_->search(gbk(keyword));
        window_.run_posted();
    }
    void next_page() {
        search_->page(Paging::append_to_list, window_.get_text(Control::编辑框1));
        window_.run_posted();
    }
    void follow(int row, MagnetUse use = MagnetUse::open) {
        const std::optional<DefinitionSite> site = list_site_->get();
        ASSERT_TRUE(site);
        const auto rows = window_.rows();
        resolve_site_row(window_.parts(), *site,
                         {.details = rows.at(row).address, .follow = rows.at(row).follow}, use,
                         folder_);
    }

    RecordingWindow window_;
    ProgramState state_;
    std::shared_ptr<ListSite> list_site_ = std::make_shared<ListSite>();
    std::unique_ptr<test_site::TestSite> site_;
    std::unique_ptr<ResultSearch> search_;
    const std::string folder_ = testing::TempDir() + "site-search-torrents";
};

TEST_F(SiteSearchTest, EveryPathsRowsMakeOneListWithTheirOwnLinks) {
    serve(
        [](const Request& request) {
            if (request.target.starts_with("/first")) {
                return table(
                    row("Один", "/d/1",
                        "<td><a class=get href=\"magnet:?xt=urn:btih:1\">m</a></td>") +
                    row("二 &amp; 三", "d/2", "<td><a class=get href=\"/get/2\">t</a></td>"));
            }
            return table(row("4", "/d/4", "<td class=hash>" + std::string(40, 'a') + "</td>"));
        },
        compiled(definition(two_paths), {{"sort", "seeders"}}));
    search("功夫");

    const auto requests = site_->requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].target, "/first?q=%E5%8A%9F%E5%A4%AB&p=1");
    EXPECT_EQ(requests[1].target, "/second?q=%E5%8A%9F%E5%A4%AB&p=1");
    EXPECT_EQ(requests[0].header("X-Sort"), "seeders");
    const std::string root = site_->url("");
    const auto rows = window_.rows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].title, gbk("Один"));
    EXPECT_EQ(rows[0].address, Text(root + "/d/1"));
    EXPECT_EQ(rows[0].follow, Text("magnet:?xt=urn:btih:1"));
    EXPECT_EQ(rows[1].title, gbk("二 & 三"));
    EXPECT_EQ(rows[1].address, Text(root + "/d/2"));
    EXPECT_EQ(rows[1].follow, Text(root + "/get/2"));
    EXPECT_EQ(rows[2].follow, Text("magnet:?xt=urn:btih:" + std::string(40, 'a') + "&dn=4"));
    EXPECT_EQ(window_.statuses().back(), workflow_texts().double_click_hint);
    EXPECT_EQ(state_.current_page, 1);

    next_page();
    ASSERT_EQ(site_->requests().size(), 4U);
    EXPECT_EQ(site_->requests()[2].target, "/first?q=%E5%8A%9F%E5%A4%AB&p=2");
    EXPECT_EQ(window_.rows().size(), 6U);
    EXPECT_EQ(state_.current_page, 2);
}

// Answers that hold no rows say what they hold, and leave the list as it was.
TEST_F(SiteSearchTest, AnswersWithoutRowsHaveStatusesOfTheirOwn) {
    struct Case {
        const char* name;
        Reply reply;
        Text status;
    };
    Reply check = test_site::page("<title>Just a moment...</title>", 503);
    check.headers.push_back("cf-mitigated: challenge");
    const Case cases[] = {
        {"site's message",
         test_site::page("<p class=refused>  Too   many\nsearches, wait a minute</p>"),
         site_said_status("Too many searches, wait a minute")},
        {"browser check", check, workflow_texts().browser_check},
        {"rows without titles", table("<tr><td>no link</td></tr><tr><td>none</td></tr>"),
         workflow_texts().rows_unreadable},
        {"no rows", table(""), workflow_texts().no_results},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(
            [&](const Request&) { return c.reply; },
            compiled(definition("  paths:\n    - path: s\n  inputs:\n    q: \"{{ .Keywords }}\"")));
        search("x");
        EXPECT_EQ(window_.statuses().back(), c.status);
    }
    EXPECT_EQ(site_said_status("Too many searches, wait a minute"),
              workflow_texts().site_said_before + gbk("Too many sear\u2026"));
}

// A definition that asks for no page has all its results on one: paging
// keeps the list and asks nothing.
TEST_F(SiteSearchTest, ASiteOfOnePageKeepsItsListOnPaging) {
    serve([](const Request&) { return table(row("a", "/d/a")); },
          compiled(definition("  paths:\n    - path: s\n  inputs:\n    q: \"{{ .Keywords }}\"")));
    search("x");
    ASSERT_EQ(window_.rows().size(), 1U);
    next_page();
    EXPECT_EQ(site_->requests().size(), 1U);
    EXPECT_EQ(window_.rows().size(), 1U);
    EXPECT_EQ(window_.statuses().back(), workflow_texts().one_page_only);
    EXPECT_EQ(state_.current_page, 1);
}

// A site that writes windows-1251 gets its form in it, and its pages that
// name no charset are read in it.
TEST_F(SiteSearchTest, APostGoesAndIsReadInTheSitesCharset) {
    std::string yaml = definition(R"(  paths:
    - path: find
      method: post
  inputs:
    q: "{{ .Keywords }}")");
    yaml.replace(yaml.find("encoding: UTF-8"), 15, "encoding: windows-1251");
    Reply reply = table(row("\xCF\xF0\xE8\xE2\xE5\xF2", "/d/1"));
    reply.headers = {"Content-Type: text/html"};
    serve([&](const Request&) { return reply; }, compiled(yaml));
    search("привет");
    const auto requests = site_->requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/find");
    EXPECT_EQ(requests[0].body, "q=%EF%F0%E8%E2%E5%F2");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    ASSERT_EQ(window_.rows().size(), 1U);
    EXPECT_EQ(window_.rows()[0].title, gbk("Привет"));
}

// The magnet link on the row goes at once; else the row's download page,
// else its detail page, is read for it: the download selectors first, then
// the info-hash. A .torrent file is no magnet link.
TEST_F(SiteSearchTest, ADoubleClickFindsTheMagnetLinkWhereTheDefinitionSays) {
    const std::string hash(40, 'c');
    // A torrent's piece hashes hold zero bytes: the file goes whole.
    const std::string torrent =
        std::string("d4:infod6:lengthi1e4:name5:three12:piece lengthi16384e6:pieces20:") +
        std::string(20, '\0') + "ee";
    std::filesystem::remove_all(folder_);
    serve(
        [&](const Request& request) {
            if (request.target == "/d/1")
                return test_site::page(
                    "<a class=magnet href=\"magnet:?xt=urn:btih:d1&amp;dn=x\">m</a>");
            if (request.target == "/d/2")
                return test_site::page("<h1>Two</h1><dd class=hash>" + hash + "</dd>");
            if (request.target == "/get/3")
                return test_site::page("<a class=magnet href=\"/files/3.torrent\">t</a>");
            if (request.target == "/files/3.torrent") return test_site::page(torrent);
            if (request.target == "/d/4") return test_site::page("nothing here");
            return table(row("on row", "/d/0",
                             "<td><a class=get href=\"magnet:?xt=urn:btih:r0\">m</a></td>") +
                         row("on page", "/d/1") + row("hash", "/d/2") +
                         row("file", "/d/3", "<td><a class=get href=\"/get/3\">g</a></td>") +
                         row("none", "/d/4"));
        },
        compiled(definition("  paths:\n    - path: s\n  inputs:\n    q: \"{{ .Keywords }}\"",
                            download_block)));
    search("x");
    ASSERT_EQ(window_.rows().size(), 5U);
    const std::size_t asked = site_->requests().size();

    follow(0);
    EXPECT_EQ(site_->requests().size(), asked);
    follow(1);
    follow(2);
    EXPECT_EQ(
        window_.opened(),
        (std::vector<Text>{Text("magnet:?xt=urn:btih:r0"), Text("magnet:?xt=urn:btih:d1&dn=x"),
                           Text("magnet:?xt=urn:btih:" + hash + "&dn=Two")}));
    // The row's download page, then the file it names, each as a browser
    // that came from the row's detail page asks for it.
    follow(3);
    const auto requests = site_->requests();
    ASSERT_GE(requests.size(), 2U);
    for (std::size_t back = 2; back >= 1; --back) {
        const Request& asked = requests[requests.size() - back];
        EXPECT_EQ(asked.target, back == 2 ? "/get/3" : "/files/3.torrent");
        EXPECT_EQ(asked.header("Referer"), site_->url("/d/3"));
        EXPECT_EQ(asked.header("X-Sort"), "added");
    }
    EXPECT_EQ(window_.statuses().back(), workflow_texts().torrent_opened);
    ASSERT_EQ(window_.files_opened().size(), 1U);
    EXPECT_EQ(window_.files_opened()[0], folder_ + "/three.torrent");
    std::ifstream kept(window_.files_opened()[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), torrent);
    follow(4, MagnetUse::copy);
    EXPECT_EQ(window_.statuses().back(), workflow_texts().magnet_not_found);
    EXPECT_TRUE(window_.copied().empty());
    EXPECT_EQ(window_.opened().size(), 3U);
}

// A site's pause between requests: a wait called off gives its turn back
// at once, and the next request waits from the one before it.
TEST(SitePaceTest, AWaitCalledOffEndsAndGivesItsTurnBack) {
    EXPECT_TRUE(wait_for_turn("pace-test", 600, {}));
    std::atomic<bool> going{true};
    std::thread caller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        going = false;
    });
    EXPECT_FALSE(wait_for_turn("pace-test", 600, [&] { return going.load(); }));
    caller.join();
    // Another site waits for nothing of this one's.
    EXPECT_TRUE(wait_for_turn("pace-test-other", 600, {}));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(wait_for_turn("pace-test-short", 0.2, {}));
    EXPECT_TRUE(wait_for_turn("pace-test-short", 0.2, {}));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
}

}  // namespace
