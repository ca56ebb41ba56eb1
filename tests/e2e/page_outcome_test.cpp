// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Pages that come back empty, cut off half-way or refused, in the real
// window: an empty answer is a page without results, a cut-off or refused
// one changes nothing but the status.

#include "demo_pages.h"
#include "program_fixture.h"

namespace {

constexpr const char* second_page_target = "/s/%E5%8A%9F%E5%A4%AB%32/2/";

class PageOutcomeTest : public ProgramFixture {
  protected:
    void SetUp() override {
        start_program();
        ASSERT_TRUE(search_and_wait());
        ASSERT_EQ(row_count(), 20);
        first_title = cell(0, 0);
        last_link = cell(19, 1);
    }

    // The demo's page reset after its first `bytes` bytes.
    test_site::Reply cut_page(int page, std::size_t bytes) const {
        test_site::Reply reply =
            test_site::page(demo_pages::result_page(site_root(), "功夫2", page));
        reply.fault = test_site::Fault::close_mid_body;
        reply.fault_after = bytes;
        return reply;
    }

    [[nodiscard]] bool list_is_the_first_page() const {
        return row_count() == 20 && cell(0, 0) == first_title && cell(19, 1) == last_link;
    }

    // 下一页, 加入下一页 and a search, each showing `status` and leaving the
    // first page listed and current.
    void each_command_ends_on_the_first_page(const char* status) {
        for (const char16_t* command : {u"按钮3", u"按钮2", u"按钮1"}) {
            SCOPED_TRACE(QString::fromUtf16(command).toStdString());
            operations.view().show_status(Text());
            click(command);
            ASSERT_TRUE(wait_for_status(ui(status)));
            EXPECT_TRUE(list_is_the_first_page());
            EXPECT_EQ(state.current_page, 1);
        }
    }

    QString first_title;
    QString last_link;
};

TEST_F(PageOutcomeTest, AnEmptyAnswerIsAPageWithoutResults) {
    script(second_page_target, test_site::page(""));
    click(u"按钮2");  // appends: the rows stay
    ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
    EXPECT_TRUE(list_is_the_first_page());
    EXPECT_EQ(state.current_page, 2);

    // A search that finds nothing says so, in place of the hint to
    // double-click rows that are not there.
    script(first_page_target, test_site::page(""));
    click(u"按钮1");
    ASSERT_TRUE(wait_for_status(ui("没有找到结果")));
    EXPECT_EQ(row_count(), 0);
    EXPECT_EQ(state.current_page, 1);
}

TEST_F(PageOutcomeTest, APageCutOffHalfWayLeavesTheListAndThePage) {
    // Half of the second page: ten of its rows would list as a whole page.
    const std::string half = demo_pages::result_page(site_root(), "功夫2", 2);
    script(second_page_target, cut_page(2, half.size() / 2));
    script(first_page_target, cut_page(1, half.size() / 2));
    each_command_ends_on_the_first_page("获取失败，请检查网络后重试");
}

// A search root that moved: the site answers every page with an error status
// and a page of its own, which must not list as results.
TEST_F(PageOutcomeTest, AnErrorStatusIsTheSitesRefusalAndLeavesTheListAndThePage) {
    const std::string second = demo_pages::result_page(site_root(), "功夫2", 2);
    script(second_page_target, test_site::page(second, 404));
    script(first_page_target, test_site::page(second, 404));
    each_command_ends_on_the_first_page("获取失败，网站拒绝了请求（HTTP 404）");
}

TEST_F(PageOutcomeTest, ADetailPageCutOffHandsNothingOver) {
    const std::string detail = demo_pages::page_for(site_root(), "/d/1-1.html", "1.5");
    ASSERT_FALSE(detail.empty());
    test_site::Reply cut = test_site::page(detail);
    cut.fault = test_site::Fault::close_mid_body;
    // Cut after the link's end marker: the part that came holds the link.
    cut.fault_after = detail.find("磁力链接</a>") + std::string("磁力链接</a>").size();
    ASSERT_LT(cut.fault_after, detail.size());
    script("/d/1-1.html", cut);

    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("获取失败，请检查网络后重试")));
    EXPECT_TRUE(hand_offs().empty());
}

}  // namespace
