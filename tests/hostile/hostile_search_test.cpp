// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "hostile_links.h"
#include "hostile_server.h"
#include "recording_scheduler.h"
#include "recording_view.h"
#include "search/program_state.h"
#include "search/result_search.h"
#include "search_now.h"
#include "text/codepage.h"

namespace {

using Row = RecordingView::Row;

struct SearchCase {
    std::string name;
    hostile::Behaviour behaviour;
    bool answered = false;
    int runs = 1;
    // The one row the page must give, when the case expects one.
    std::optional<std::string> row_address;
};

std::string result_row(const std::string& address) {
    return "<li><a href=\"" + address + "\">title</a></li><li>";
}

// The row a hostile link gives on the result page at `page`: a link with a
// scheme stands as written, the one without is read against the page, its
// blanks escaped, and no shell ever sees it.
std::string listed_address(const std::string& page, const std::string& link) {
    if (!link.starts_with("$(")) return link;
    std::string escaped;
    for (const char c : link) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return page + escaped;
}

std::vector<SearchCase> search_cases() {
    std::vector<SearchCase> cases;
    for (auto& common : hostile::common_behaviours(result_row("/d/1"))) {
        cases.push_back(
            {common.name, common.behaviour, common.answered, common.runs, std::nullopt});
    }
    for (const auto& link : hostile::hostile_links()) {
        cases.push_back({"row to " + link.name,
                         hostile::always(test_site::page(result_row(link.link))), true, 1,
                         link.link});
    }
    return cases;
}

// A page that was answered is listed, however empty or strange; one that was
// not read whole changes nothing but the status.
TEST(HostileSearch, ListsOnlyWholePagesAndOpensNothing) {
    hostile::write_marker_file(result_row("/from-file"));
    const std::vector<Text> listed = {gbk("正在搜索……"), gbk("获取完毕"),
                                      gbk("双击表项 立即解析磁力链接")};
    // An answer that lists nothing says so in place of the hint.
    const std::vector<Text> nothing_listed = {gbk("正在搜索……"), gbk("获取完毕"),
                                              gbk("没有找到结果")};
    const std::vector<Text> failed = {gbk("正在搜索……"), gbk("获取失败，请检查网络后重试")};
    const Row old_row{"old", "/old"};
    for (const SearchCase& c : search_cases()) {
        SCOPED_TRACE(c.name);
        hostile::Server server(c.behaviour);
        RecordingView view;
        RecordingScheduler scheduler;
        view.set_text(Control::编辑框1, "k");
        view.list_set_cell(view.list_add_row(), 0, old_row.title);
        view.list_set_cell(0, 1, old_row.address);
        ProgramState state;
        state.current_page = 5;
        ResultSearch search(view, scheduler, state,
                            {.roots = {Text(server.url(""))}, .definition = {}});
        const auto limit = c.runs * hostile::fetch_limit + hostile::slack;
        hostile::run_bounded(
            "search", c.name, limit,
            [&] {
                for (int run = 0; run < c.runs; ++run) search_now(search, view, scheduler);
                return hostile::last_status(view.statuses()) + ", " +
                       std::to_string(view.rows().size()) + " rows";
            },
            [&] { server.stop(); });

        const auto& done = view.rows().empty() ? nothing_listed : listed;
        std::vector<Text> expected;
        for (int run = 0; run < c.runs; ++run) {
            const auto& statuses = c.answered ? done : failed;
            expected.insert(expected.end(), statuses.begin(), statuses.end());
        }
        EXPECT_EQ(view.statuses(), expected);
        EXPECT_EQ(state.current_page, c.answered ? 1 : 5);
        const auto rows = view.rows();
        if (!c.answered) {
            EXPECT_EQ(rows, std::vector<Row>{old_row});
        }
        for (const auto& row : rows) {
            EXPECT_EQ(row.address.str().find(hostile::file_marker()), std::string::npos);
            EXPECT_NE(row.address, Text("/from-file"));
            if (c.answered) {
                EXPECT_NE(row, old_row);
            }
        }
        if (c.row_address) {
            ASSERT_EQ(rows.size(), 1U);
            EXPECT_EQ(rows[0].address,
                      Text(listed_address(server.url("/s/%6B/1/"), *c.row_address)));
        }
    }
}

}  // namespace
