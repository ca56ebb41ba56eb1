// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/result_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "recording_scheduler.h"
#include "recording_view.h"
#include "search/program_state.h"
#include "test_site.h"
#include "text/codepage.h"

namespace {

using Row = RecordingView::Row;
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
        search_ = std::make_unique<ResultSearch>(
            view_, scheduler_, state_,
            SearchSite{.roots = {Text(site_->url(""))}, .definition = {}});
    }
    // A search click and a paging command, each run to its end as the
    // window's loop would.
    void search_box() {
        search_->search(view_.get_text(Control::编辑框1));
        scheduler_.run_posted();
    }
    void next_page(Paging paging) {
        search_->page(paging, view_.get_text(Control::编辑框1));
        scheduler_.run_posted();
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> targets;
        for (const auto& request : site_->requests()) targets.push_back(request.target);
        return targets;
    }
    // The pages' hrefs are root-relative: the rows hold them whole.
    std::vector<Row> rows_of(std::initializer_list<int> pages) const {
        std::vector<Row> rows;
        for (int page : pages) {
            const std::string n = std::to_string(page);
            rows.push_back({Text("p" + n + "-1"), Text(site_->url("/d/" + n + "a"))});
            rows.push_back({Text("p" + n + "-2"), Text(site_->url("/d/" + n + "b"))});
        }
        return rows;
    }

    RecordingView view_;
    RecordingScheduler scheduler_;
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
        view_.set_text(Control::编辑框1, keyword);
        search_box();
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
    view_.show_status("old");
    search_box();

    const Text site(site_->url(""));
    EXPECT_EQ(view_.rows(), (std::vector<Row>{{gbk("一号"), site + "/d/1"},
                                              {"second", site + gbk("/d/中")},
                                              {"third", site + "/d/3"}}));
    EXPECT_EQ(view_.statuses(), (std::vector<Text>{"old", gbk("正在搜索……"), gbk("获取完毕"),
                                                   gbk("双击表项 立即解析磁力链接")}));
    EXPECT_EQ(state_.current_page, 1);
    EXPECT_EQ(view_.events(), (std::vector<std::string>{"busy", "idle"}));
}

// Sites write their hrefs relative to the page, and the page may have moved
// on the way: each href is read against the address the page came from.
TEST_F(ResultSearchTest, HrefsAreWholeAddressesReadAgainstThePageAfterRedirects) {
    test_site::TestSite other([](const Request&) { return test_site::page(""); });
    other.start();
    const std::string other_site = other.url("");
    serve([other_site](const Request& request) {
        if (request.target.starts_with("/s/"))
            return test_site::redirect("/moved" + request.target);
        return test_site::page(
            anchor("/d/1.html", "root") + anchor("../d/2.html", "path") +
            anchor("d/3.html?x=1", "here") + anchor("//" + other_site.substr(7) + "/d/4", "proto") +
            anchor("http://Whole.Example/a/../b", "whole") + anchor("magnet:?xt=urn:btih:AB", "m") +
            anchor("ftp://files.example/x", "ftp"));
    });
    view_.set_text(Control::编辑框1, "k");
    search_box();

    const std::string site = site_->url("");
    EXPECT_EQ(view_.rows(), (std::vector<Row>{{"root", Text(site + "/d/1.html")},
                                              {"path", Text(site + "/moved/s/%6B/d/2.html")},
                                              {"here", Text(site + "/moved/s/%6B/1/d/3.html?x=1")},
                                              {"proto", Text(other_site + "/d/4")},
                                              {"whole", "http://Whole.Example/a/../b"},
                                              {"m", "magnet:?xt=urn:btih:AB"},
                                              {"ftp", "ftp://files.example/x"}}));
}

TEST_F(ResultSearchTest, PagingReplacesOrAppendsAndLabelsThePage) {
    serve(numbered_page);
    view_.set_text(Control::编辑框1, gbk("功夫2"));
    search_box();
    next_page(Paging::replace_list);
    EXPECT_EQ(view_.rows(), rows_of({2}));
    EXPECT_EQ(view_.statuses().back(), gbk("现正为第（2）页"));
    next_page(Paging::replace_list);
    EXPECT_EQ(view_.rows(), rows_of({3}));
    EXPECT_EQ(view_.statuses().back(), gbk("现正为第（3）页"));
    next_page(Paging::append_to_list);
    EXPECT_EQ(view_.rows(), rows_of({3, 4}));
    next_page(Paging::replace_list);
    EXPECT_EQ(view_.rows(), rows_of({5}));

    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "/s/%E5%8A%9F%E5%A4%AB%32/1/", "/s/%E5%8A%9F%E5%A4%AB%32/2/",
                             "/s/%E5%8A%9F%E5%A4%AB%32/3/", "/s/%E5%8A%9F%E5%A4%AB%32/4/",
                             "/s/%E5%8A%9F%E5%A4%AB%32/5/"}));
    EXPECT_EQ(scheduler_.delays(), (std::vector<int>{1000, 1000, 1000, 1000}));
    const auto statuses = view_.statuses();
    EXPECT_EQ(std::vector<Text>(statuses.end() - 3, statuses.end()),
              (std::vector<Text>{gbk("正在获取第（5）页……"), gbk("双击表项 立即解析磁力链接"),
                                 gbk("现正为第（5）页")}));
}

TEST_F(ResultSearchTest, PagingBeforeAnySearchLoadsPageOneOfTheBoxesKeyword) {
    serve(numbered_page);
    view_.set_text(Control::编辑框1, "x");
    next_page(Paging::replace_list);
    EXPECT_EQ(targets(), std::vector<std::string>{"/s/%78/1/"});
    EXPECT_EQ(view_.statuses().back(), gbk("现正为第（1）页"));
    view_.set_text(Control::编辑框1, "y");
    next_page(Paging::append_to_list);
    EXPECT_EQ(targets().back(), "/s/%79/2/");
    EXPECT_EQ(view_.rows(), rows_of({1, 2}));
}

// A list's statuses speak of the roots it was made from: roots changed after
// it (as the site dialog changes them) make its paging no fallback, and a
// list that came from a mirror still says so as it is paged.
TEST_F(ResultSearchTest, AFallbackIsToldAgainstTheRootsTheListWasMadeFrom) {
    serve(numbered_page);
    test_site::TestSite failing([](const Request&) { return test_site::page("busy", 503); });
    failing.start();
    const Text served(site_->url(""));
    const Text broken(failing.url(""));
    const Text fell_through = gbk("已改用备用网站，见标题栏");
    const Text hint = gbk("双击表项 立即解析磁力链接");
    const Text served_by = gbk("结果来自 ") + served;
    struct Case {
        const char* name;
        std::vector<Text> searched_with;
        std::vector<Text> paged_with;
        // The status and the site named for the search, then for the page.
        Text search_status, search_site, page_status, page_site;
    };
    const Case cases[] = {
        {"the first root served, and a failing root now comes first",
         {served},
         {broken, served},
         hint,
         "",
         hint,
         ""},
        {"the first root served, and another root now stands alone",
         {served},
         {broken},
         hint,
         "",
         hint,
         ""},
        {"a mirror served, and it now stands alone",
         {broken, served},
         {served},
         fell_through,
         served_by,
         fell_through,
         served_by},
        {"a mirror served, and the roots stay",
         {broken, served},
         {broken, served},
         fell_through,
         served_by,
         fell_through,
         served_by},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search_ = std::make_unique<ResultSearch>(
            view_, scheduler_, state_, SearchSite{.roots = c.searched_with, .definition = {}});
        search_box();
        const auto search_statuses = view_.statuses();
        ASSERT_GE(search_statuses.size(), 1u);
        EXPECT_EQ(search_statuses.back(), c.search_status);
        EXPECT_EQ(view_.sites().back(), c.search_site);
        search_->set_site({.roots = c.paged_with, .definition = std::nullopt});
        next_page(Paging::replace_list);
        EXPECT_EQ(view_.rows(), rows_of({2}));
        const auto page_statuses = view_.statuses();
        // The status the rows came with, then the page's label.
        ASSERT_GE(page_statuses.size(), 2u);
        EXPECT_EQ(page_statuses[page_statuses.size() - 2], c.page_status);
        EXPECT_EQ(view_.sites().back(), c.page_site);
    }
    // The failing root was asked only by the searches: the pages came from
    // the root that served their list.
    EXPECT_EQ(failing.requests().size(), 2u);
}

TEST_F(ResultSearchTest, AFetchThatReadsNothingLeavesEverythingAsItWas) {
    // A port that nothing listens on: the site is stopped after start, and
    // its host refuses the connection.
    serve(numbered_page);
    search_box();
    next_page(Paging::replace_list);
    site_->stop();
    const auto rows_before = view_.rows();
    const Text not_answering = gbk("网站没有应答，请检查地址和端口");

    search_box();
    EXPECT_EQ(view_.statuses().back(), not_answering);
    EXPECT_EQ(state_.current_page, 2);

    next_page(Paging::append_to_list);
    EXPECT_EQ(state_.current_page, 2);
    EXPECT_EQ(view_.statuses().back(), not_answering);
    EXPECT_EQ(view_.rows(), rows_before);
    EXPECT_FALSE(view_.busy());
}

// The commands that fetch a result page: a search, or a paging command.
struct Command {
    const char* name;
    // None: a search.
    std::optional<Paging> paging;
};
constexpr Command search_command{"search", std::nullopt};
constexpr Command next_page_command{"next page", Paging::replace_list};
constexpr Command add_next_page_command{"add next page", Paging::append_to_list};

// What a command leaves: the window and the page it ends on.
struct CommandRun {
    std::vector<Text> statuses;
    std::vector<Row> rows;
    std::int32_t current_page = 0;
    std::vector<int> delays;
};

// Runs `command` on a window that lists one old row at page 3, against a site
// that answers with `reply`.
CommandRun run_command(const Command& command, const test_site::Reply& reply) {
    test_site::TestSite site([&reply](const Request&) { return reply; });
    site.start();
    RecordingView view;
    RecordingScheduler scheduler;
    view.list_set_cell(view.list_add_row(), 0, "old");
    view.list_set_cell(0, 1, "/old");
    ProgramState state;
    state.current_page = 3;
    ResultSearch search(view, scheduler, state, {.roots = {Text(site.url(""))}, .definition = {}});
    if (command.paging) {
        search.page(*command.paging, {});
    } else {
        search.search({});
    }
    scheduler.run_posted();
    return {view.statuses(), view.rows(), state.current_page, scheduler.delays()};
}

void expect_run(const CommandRun& run, const CommandRun& expected) {
    EXPECT_EQ(run.statuses, expected.statuses);
    EXPECT_EQ(run.rows, expected.rows);
    EXPECT_EQ(run.current_page, expected.current_page);
    EXPECT_EQ(run.delays, expected.delays);
}

const Row old_row{"old", "/old"};

// An answer that lists nothing says so, instead of asking for a double-click
// on rows that are not there; a paging run still labels its page.
TEST_F(ResultSearchTest, AnAnswerThatListsNothingSaysSo) {
    test_site::Reply empty = test_site::page("");
    ASSERT_TRUE(empty.content_length);
    const Text none = gbk("没有找到结果");
    const Text reading_4 = gbk("正在获取第（4）页……");
    const struct {
        Command command;
        CommandRun expected;
    } cases[] = {
        {search_command, {{gbk("正在搜索……"), gbk("获取完毕"), none}, {}, 1, {}}},
        {next_page_command, {{reading_4, none, gbk("现正为第（4）页")}, {}, 4, {1000}}},
        {add_next_page_command, {{reading_4, none, gbk("现正为第（4）页")}, {old_row}, 4, {1000}}},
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
    const struct {
        Command command;
        Text reading;
    } cases[] = {{search_command, gbk("正在搜索……")},
                 {next_page_command, gbk("正在获取第（4）页……")},
                 {add_next_page_command, gbk("正在获取第（4）页……")}};
    for (const auto& [command, reading] : cases) {
        SCOPED_TRACE(command.name);
        expect_run(run_command(command, cut), {{reading, failed}, {old_row}, 3, {}});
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
    const struct {
        Command command;
        Text reading;
    } commands[] = {{search_command, gbk("正在搜索……")},
                    {next_page_command, gbk("正在获取第（4）页……")},
                    {add_next_page_command, gbk("正在获取第（4）页……")}};
    for (const auto& [reply, status] : replies) {
        const Text refused = gbk(status);
        for (const auto& [command, reading] : commands) {
            SCOPED_TRACE(std::string(command.name) + ", " + status);
            expect_run(run_command(command, reply), {{reading, refused}, {old_row}, 3, {}});
        }
    }
}

// The order of the commands' answers is the test's: background work is held
// and finished in the order each case names.
class CommandOrderTest : public ResultSearchTest {
  protected:
    void SetUp() override {
        serve([](const Request& request) { return test_site::page(anchor(request.target, "t")); });
        scheduler_.hold_background();
    }
    // The rows a command's page lists: one row whose address is the page's,
    // as the list shows it, decoded and whole.
    std::vector<Row> rows_for(const char* target) const {
        return {{"t", Text(site_->url(target))}};
    }
    // Lets the held reading of that index finish, and the window's thread
    // take what follows, a second's label included.
    void answer(std::size_t index) {
        ASSERT_TRUE(scheduler_.finish_background(index));
        scheduler_.run_posted(0);
    }
    void let_a_second_pass() { scheduler_.run_posted(1000); }
};

// A page clicked while a search still reads pages on from the search's list,
// however late the search's answer comes.
TEST_F(CommandOrderTest, APageClickedDuringASearchWaitsForItsList) {
    state_.current_page = 2;
    search_->search("a");
    search_->page(Paging::replace_list, "a");
    EXPECT_EQ(view_.status(), gbk("正在搜索……（1个等候）"));
    EXPECT_EQ(scheduler_.held_background(), 1u);
    answer(0);
    EXPECT_EQ(view_.rows(), rows_for("/s/a/1/"));
    EXPECT_EQ(view_.status(), gbk("正在获取第（2）页……"));
    answer(0);
    let_a_second_pass();
    EXPECT_EQ(view_.rows(), rows_for("/s/a/2/"));
    EXPECT_EQ(view_.status(), gbk("现正为第（2）页"));
    EXPECT_EQ(targets(), (std::vector<std::string>{"/s/%61/1/", "/s/%61/2/"}));
    EXPECT_FALSE(view_.busy());
}

// The last search click wins whichever answer comes first; the one it called
// off never reaches the site, nor the window.
TEST_F(CommandOrderTest, OfTwoSearchesTheLaterOneWinsInEitherOrder) {
    for (const bool later_answers_first : {false, true}) {
        SCOPED_TRACE(later_answers_first ? "later answers first" : "earlier answers first");
        site_->clear_requests();
        search_->search("a");
        search_->search("b");
        answer(later_answers_first ? 1 : 0);
        answer(0);
        EXPECT_EQ(view_.rows(), rows_for("/s/b/1/"));
        EXPECT_EQ(targets(), std::vector<std::string>{"/s/%62/1/"});
        EXPECT_EQ(view_.status(), gbk("双击表项 立即解析磁力链接"));
    }
}

// A search made while a page is read calls the page off, whichever answer
// comes first: nothing of the page, its label included, reaches the window.
TEST_F(CommandOrderTest, ASearchCallsOffAPageBeingRead) {
    for (const bool page_answers_first : {true, false}) {
        SCOPED_TRACE(page_answers_first ? "page answers first" : "search answers first");
        state_.current_page = 1;
        search_->page(Paging::replace_list, "a");
        search_->search("b");
        answer(page_answers_first ? 0 : 1);
        answer(0);
        let_a_second_pass();
        EXPECT_EQ(view_.rows(), rows_for("/s/b/1/"));
        EXPECT_EQ(state_.current_page, 1);
        EXPECT_EQ(view_.status(), gbk("双击表项 立即解析磁力链接"));
    }
}

// Two pages: the second pages on from the first one's list, and only its
// label is shown.
TEST_F(CommandOrderTest, ASecondPagePagesOnFromTheFirst) {
    search_->page(Paging::replace_list, "a");
    search_->page(Paging::append_to_list, "a");
    EXPECT_EQ(scheduler_.held_background(), 1u);
    answer(0);
    answer(0);
    let_a_second_pass();
    EXPECT_EQ(view_.rows(), (std::vector<Row>{{"t", Text(site_->url("/s/a/1/"))},
                                              {"t", Text(site_->url("/s/a/2/"))}}));
    const auto statuses = view_.statuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), gbk("现正为第（1）页")), 0);
    EXPECT_EQ(statuses.back(), gbk("现正为第（2）页"));
}

// A paging run's label and a search: a label still due when the search
// starts is called off; one that came before it stays behind it.
TEST_F(CommandOrderTest, APagesLabelNeverFollowsALaterSearch) {
    for (const bool label_first : {false, true}) {
        SCOPED_TRACE(label_first ? "label first" : "search first");
        search_->page(Paging::replace_list, "a");
        answer(0);
        if (label_first) let_a_second_pass();
        search_->search("b");
        answer(0);
        let_a_second_pass();
        EXPECT_EQ(view_.status(), gbk("双击表项 立即解析磁力链接"));
        EXPECT_EQ(state_.current_page, 1);
    }
}

// What the search has gone from comes to nothing when its answer arrives.
TEST_F(CommandOrderTest, AnAnswerAfterTheSearchHasGoneDoesNothing) {
    search_->search("a");
    const auto statuses = view_.statuses();
    search_.reset();
    answer(0);
    EXPECT_EQ(view_.statuses(), statuses);
    EXPECT_TRUE(view_.rows().empty());
}

// A window whose list cannot be cleared, once: out of memory, say.
class FailingOnce final : public RecordingView {
  public:
    void list_clear() override {
        if (std::exchange(fail_, false)) throw std::bad_alloc();
        RecordingView::list_clear();
    }

  private:
    bool fail_ = true;
};

// A run that throws as it shows its rows ends as a failed one, and the
// command after it runs.
TEST(ResultSearchFailure, ARunThatThrowsEndsAndLetsTheNextCommandRun) {
    test_site::TestSite site(numbered_page);
    site.start();
    FailingOnce view;
    RecordingScheduler scheduler;
    ProgramState state;
    ResultSearch search(view, scheduler, state, {.roots = {Text(site.url(""))}, .definition = {}});
    search.search("a");
    search.page(Paging::replace_list, "a");
    scheduler.run_posted();
    const auto statuses = view.statuses();
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), gbk("获取失败，请检查网络后重试")),
              statuses.end());
    EXPECT_EQ(statuses.back(), gbk("现正为第（1）页"));
    EXPECT_EQ(view.rows(), (std::vector<Row>{{"p1-1", Text(site.url("/d/1a"))},
                                             {"p1-2", Text(site.url("/d/1b"))}}));
}

}  // namespace
