// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/result_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "recording_window.h"
#include "search/program_state.h"
#include "search_now.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

using Row = RecordingWindow::Row;
using test_site::Reply;
using test_site::Request;

// The site sends UTF-8 pages; rows come out in GBK.
std::string anchor(const std::string& href, const std::string& title) {
    return "<li><a href=\"" + href + "\">" + title + "</a></li><li>";
}

// A result page per page number: page N lists "pN-1" and "pN-2".
Reply numbered_page(const Request& request) {
    const std::string& target = request.target;
    const auto end = target.rfind('/');
    const auto start = target.rfind('/', end - 1);
    const std::string page = target.substr(start + 1, end - start - 1);
    return test_site::page("<ul>" + anchor("/d/" + page + "a", "p" + page + "-1") +
                           anchor("/d/" + page + "b", "p" + page + "-2") + "</ul>");
}

class ResultSearchTest : public ::testing::Test {
  protected:
    void serve(test_site::Handler handler) {
        site_ = std::make_unique<test_site::TestSite>(std::move(handler));
        site_->start();
        search_ = std::make_unique<ResultSearch>(window_, state_, Text(site_->url("")));
    }
    // A paging command, run to its end as the window's loop would.
    void next_page(int append) {
        state_.current_page += 1;
        search_->load_page(state_.current_page, append, window_.get_text(Control::编辑框1), [] {});
        window_.run_posted();
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> targets;
        for (const auto& request : site_->requests()) targets.push_back(request.target);
        return targets;
    }
    static std::vector<Row> rows_of(std::initializer_list<int> pages) {
        std::vector<Row> rows;
        for (int page : pages) {
            const std::string n = std::to_string(page);
            rows.push_back({Text("p" + n + "-1"), Text("/d/" + n + "a")});
            rows.push_back({Text("p" + n + "-2"), Text("/d/" + n + "b")});
        }
        return rows;
    }

    RecordingWindow window_;
    ProgramState state_;
    std::unique_ptr<test_site::TestSite> site_;
    std::unique_ptr<ResultSearch> search_;
};

TEST_F(ResultSearchTest, RequestsTheEncodedKeywordsFirstPage) {
    serve([](const Request&) { return test_site::page("none"); });
    const std::vector<std::pair<Text, std::string>> cases = {
        {gbk("功夫2"), "/s/%E5%8A%9F%E5%A4%AB%32/1/"},
        {"", "/s//1/"},
        {"a b", "/s/%61%20%62/1/"},
    };
    for (const auto& [keyword, target] : cases) {
        site_->clear_requests();
        window_.set_text(Control::编辑框1, keyword);
        search_now(*search_, window_);
        ASSERT_EQ(site_->requests().size(), 1u);
        EXPECT_EQ(site_->requests()[0].target, target);
        EXPECT_EQ(site_->requests()[0].method, "GET");
    }
}

TEST_F(ResultSearchTest, ListsOnlyAnchorsFollowedByTheNextItemInPageOrder) {
    const std::string body = "<ul>\r\n" + anchor("/d/1", "一号") + "\r\n" +
                             anchor("/d/%E4%B8%AD", "second") +
                             "<li><a href=\"/d/x\">broken\ntitle</a></li><li>" +
                             anchor("/d/3", "third") + "<li><a href=\"/d/4\">last</a></li></ul>";
    serve([body](const Request&) { return test_site::page(body); });
    state_.current_page = 7;
    window_.show_status("old");
    search_now(*search_, window_);

    EXPECT_EQ(
        window_.rows(),
        (std::vector<Row>{{gbk("一号"), "/d/1"}, {"second", gbk("/d/中")}, {"third", "/d/3"}}));
    EXPECT_EQ(window_.statuses(),
              (std::vector<Text>{"old", gbk("获取完毕"), gbk("双击表项 立即解析磁力链接")}));
    EXPECT_EQ(state_.current_page, 1);
}

TEST_F(ResultSearchTest, PagingReplacesOrAppendsAndLabelsThePage) {
    serve(numbered_page);
    window_.set_text(Control::编辑框1, gbk("功夫2"));
    search_now(*search_, window_);
    next_page(0);
    EXPECT_EQ(window_.rows(), rows_of({2}));
    EXPECT_EQ(window_.statuses().back(), gbk("现正为第（2）页"));
    next_page(0);
    EXPECT_EQ(window_.rows(), rows_of({3}));
    EXPECT_EQ(window_.statuses().back(), gbk("现正为第（3）页"));
    next_page(1);
    EXPECT_EQ(window_.rows(), rows_of({3, 4}));
    next_page(2);  // any value but 1 replaces
    EXPECT_EQ(window_.rows(), rows_of({5}));

    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/s/%E5%8A%9F%E5%A4%AB%32/1/", "/s/%E5%8A%9F%E5%A4%AB%32/2/",
                             "/s/%E5%8A%9F%E5%A4%AB%32/3/", "/s/%E5%8A%9F%E5%A4%AB%32/4/",
                             "/s/%E5%8A%9F%E5%A4%AB%32/5/"}));
    EXPECT_EQ(window_.delays(), (std::vector<int>{1000, 1000, 1000, 1000}));
    const auto statuses = window_.statuses();
    EXPECT_EQ(statuses[statuses.size() - 2], gbk("双击表项 立即解析磁力链接"));
}

TEST_F(ResultSearchTest, PagingBeforeAnySearchLoadsPageOneOfTheBoxesKeyword) {
    serve(numbered_page);
    window_.set_text(Control::编辑框1, "x");
    next_page(0);
    EXPECT_EQ(targets(), std::vector<std::string>{"/s/%78/1/"});
    EXPECT_EQ(window_.statuses().back(), gbk("现正为第（1）页"));
    window_.set_text(Control::编辑框1, "y");
    next_page(1);
    EXPECT_EQ(targets().back(), "/s/%79/2/");
    EXPECT_EQ(window_.rows(), rows_of({1, 2}));
}

TEST_F(ResultSearchTest, TheLabelShowsThePageAsItStandsAfterTheWait) {
    serve(numbered_page);
    search_now(*search_, window_);
    state_.current_page += 1;
    search_->load_page(state_.current_page, 0, window_.get_text(Control::编辑框1), [] {});
    window_.run_posted(0);
    EXPECT_EQ(window_.rows(), rows_of({2}));
    // A second "下一页" clicked in the second between the first one's rows
    // and its label.
    next_page(0);
    EXPECT_EQ(window_.rows(), rows_of({3}));
    const auto statuses = window_.statuses();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[statuses.size() - 2], gbk("现正为第（3）页"));
    EXPECT_EQ(statuses.back(), gbk("现正为第（3）页"));
}

TEST_F(ResultSearchTest, AFetchThatReadsNothingLeavesEverythingAsItWas) {
    // A port that nothing listens on: the site is stopped after start, and
    // its host refuses the connection.
    serve(numbered_page);
    search_now(*search_, window_);
    next_page(0);
    site_->stop();
    const auto rows_before = window_.rows();
    const Text not_answering = gbk("获取失败，网站没有应答，请检查网站地址和端口");

    search_now(*search_, window_);
    EXPECT_EQ(window_.statuses().back(), not_answering);
    EXPECT_EQ(state_.current_page, 2);

    next_page(1);
    EXPECT_EQ(state_.current_page, 2);  // the increment is taken back
    EXPECT_EQ(window_.statuses().back(), not_answering);
    EXPECT_EQ(window_.rows(), rows_before);
}

// The commands that fetch a result page, as the window runs them: a search,
// or a paging command after it has raised the page.
struct Command {
    const char* name;
    // -1: a search; else the paging command's `append`.
    int append;
};
constexpr Command search_command{"search", -1};
constexpr Command next_page_command{"next page", 0};
constexpr Command add_next_page_command{"add next page", 1};

// What a command leaves: the window and the page it ends on.
struct CommandRun {
    std::vector<Text> statuses;
    std::vector<Row> rows;
    std::int32_t current_page = 0;
    std::vector<int> delays;
    // For a paging command: the statuses shown when it said its rows were
    // in, which it says once.
    std::vector<std::vector<Text>> statuses_at_rows_in;
};

// Runs `command` on a window that lists one old row at page 3, against a site
// that answers with `reply`.
CommandRun run_command(const Command& command, const test_site::Reply& reply) {
    test_site::TestSite site([&reply](const Request&) { return reply; });
    site.start();
    RecordingWindow window;
    window.list_set_cell(window.list_add_row(), 0, "old");
    window.list_set_cell(0, 1, "/old");
    ProgramState state;
    state.current_page = 3;
    ResultSearch search(window, state, Text(site.url("")));
    std::vector<std::vector<Text>> statuses_at_rows_in;
    if (command.append == -1) {
        search_now(search, window);
    } else {
        search.load_page(++state.current_page, command.append, window.get_text(Control::编辑框1),
                         [&] { statuses_at_rows_in.push_back(window.statuses()); });
        window.run_posted();
    }
    return {window.statuses(), window.rows(), state.current_page, window.delays(),
            statuses_at_rows_in};
}

void expect_run(const CommandRun& run, const CommandRun& expected) {
    EXPECT_EQ(run.statuses, expected.statuses);
    EXPECT_EQ(run.rows, expected.rows);
    EXPECT_EQ(run.current_page, expected.current_page);
    EXPECT_EQ(run.delays, expected.delays);
    EXPECT_EQ(run.statuses_at_rows_in, expected.statuses_at_rows_in);
}

const Row old_row{"old", "/old"};

TEST_F(ResultSearchTest, AnAnsweredEmptyPageIsAPageWithoutResults) {
    test_site::Reply empty = test_site::page("");
    ASSERT_TRUE(empty.content_length);
    const Text hint = gbk("双击表项 立即解析磁力链接");
    const struct {
        Command command;
        CommandRun expected;
    } cases[] = {
        {search_command, {{gbk("获取完毕"), hint}, {}, 1, {}, {}}},
        {next_page_command, {{hint, gbk("现正为第（4）页")}, {}, 4, {1000}, {{hint}}}},
        {add_next_page_command, {{hint, gbk("现正为第（4）页")}, {old_row}, 4, {1000}, {{hint}}}},
    };
    for (const auto& [command, expected] : cases) {
        SCOPED_TRACE(command.name);
        expect_run(run_command(command, empty), expected);
    }
}

TEST_F(ResultSearchTest, APageCutOffHalfWayChangesNothingButTheStatus) {
    // The connection is reset right after the first of two rows: what came
    // would list as a whole page of one row.
    const std::string first = anchor("/d/1", "one");
    test_site::Reply cut = test_site::page(first + anchor("/d/2", "two"));
    cut.fault = test_site::Fault::close_mid_body;
    cut.fault_after = first.size();
    const Text failed = gbk("获取失败，请检查网络后重试");
    for (const Command& command : {search_command, next_page_command, add_next_page_command}) {
        SCOPED_TRACE(command.name);
        const bool paging = command.append != -1;
        std::vector<std::vector<Text>> at_rows_in;
        if (paging) at_rows_in.push_back({failed});
        expect_run(run_command(command, cut), {{failed}, {old_row}, 3, {}, at_rows_in});
    }
}

// An error status is the site's refusal, whatever its body lists: a page of
// results under a 404 is not the page asked for.
TEST_F(ResultSearchTest, AnErrorStatusChangesNothingButTheStatus) {
    const std::string rows = anchor("/d/1", "one") + anchor("/d/2", "two");
    const std::pair<test_site::Reply, const char*> replies[] = {
        {test_site::page(rows, 404), "获取失败，网站拒绝了请求（HTTP 404）"},
        {test_site::page("", 503), "获取失败，网站拒绝了请求（HTTP 503）"},
    };
    for (const auto& [reply, status] : replies) {
        const Text refused = gbk(status);
        for (const Command& command : {search_command, next_page_command, add_next_page_command}) {
            SCOPED_TRACE(std::string(command.name) + ", " + status);
            std::vector<std::vector<Text>> at_rows_in;
            if (command.append != -1) at_rows_in.push_back({refused});
            expect_run(run_command(command, reply), {{refused}, {old_row}, 3, {}, at_rows_in});
        }
    }
}

// A window where one more search click comes in just as a search run has its
// page in and is about to list it.
class ClickBeforeListing final : public RecordingWindow {
  public:
    explicit ClickBeforeListing(std::function<void()> click) : click_(std::move(click)) {}
    void run_exclusive(const std::function<void()>& steps) override {
        if (click_) std::exchange(click_, nullptr)();
        RecordingWindow::run_exclusive(steps);
    }

  private:
    std::function<void()> click_;
};

// The earlier search's page is in whole, but a later search runs to its end
// before the earlier one lists its rows: the late answer must not replace
// them.
TEST(ResultSearchTickets, ALateAnswerLeavesTheRowsOfTheLaterSearch) {
    test_site::TestSite site(
        [](const Request& request) { return test_site::page(anchor(request.target, "t")); });
    site.start();
    ProgramState state;
    std::unique_ptr<ResultSearch> search;
    ClickBeforeListing window([&] {
        window.set_text(Control::编辑框1, "b");
        search_now(*search, window);
    });
    search = std::make_unique<ResultSearch>(window, state, Text(site.url("")));
    window.set_text(Control::编辑框1, "a");
    search_now(*search, window);

    ASSERT_EQ(site.requests().size(), 2u);
    EXPECT_EQ(window.rows(), (std::vector<Row>{{"t", "/s/b/1/"}}));
    EXPECT_EQ(window.statuses(),
              (std::vector<Text>{gbk("获取完毕"), gbk("双击表项 立即解析磁力链接")}));
}

}  // namespace
