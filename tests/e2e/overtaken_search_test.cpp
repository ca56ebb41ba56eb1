// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Quick search clicks against a site that trickles a large page: each search
// that a later click overtakes stops its transfer, and the window ends with
// the rows of the last click.

#include <QLineEdit>
#include <cstddef>
#include <cstdio>
#include <string>

#include "demo_pages.h"
#include "program_fixture.h"

namespace {

constexpr int searches = 10;

std::string keyword(int search) { return "k" + std::to_string(search); }

// "k3" as the address writes it: every byte percent-encoded.
std::string target(int search) { return "/s/%6B%" + std::to_string(30 + search) + "/1/"; }

// The keyword's first result page, padded to 2 MB by a comment after the
// rows and sent in 64 pieces about 15 ms apart: a page that takes a second.
test_site::Reply trickled_page(const std::string& root, int search) {
    std::string body = demo_pages::result_page(root, keyword(search), 1);
    body += "<!--" + std::string(2 << 20, 'x') + "-->";
    test_site::Reply reply = test_site::page(std::move(body));
    reply.piece_size = reply.body.size() / 64 + 1;
    reply.piece_delay = std::chrono::milliseconds(15);
    return reply;
}

using OvertakenSearchTest = ProgramFixture;

TEST_F(OvertakenSearchTest, TenQuickClicksLeaveOneTransferRunningAndTheLastClicksRows) {
    start_program();
    std::size_t page_size = 0;
    for (int search = 0; search < searches; ++search) {
        const test_site::Reply reply = trickled_page(site_root(), search);
        page_size = reply.body.size();
        script(target(search), reply);
    }
    // Each click comes once the search before it has its page coming in, so
    // that every overtaken search has a transfer under way to stop.
    for (int search = 0; search < searches; ++search) {
        find<QLineEdit>(u"编辑框1")->setText(QString::fromStdString(keyword(search)));
        click(u"按钮1");
        ASSERT_TRUE(process_events_until([&] { return site.body_bytes_sent(target(search)) > 0; }));
    }
    ASSERT_TRUE(wait_for_status(ui("双击表项 立即解析磁力链接")));
    ASSERT_TRUE(wait_for_threads());

    std::size_t overtaken_bytes = 0;
    for (int search = 0; search + 1 < searches; ++search) {
        SCOPED_TRACE(keyword(search));
        const std::size_t sent = site.body_bytes_sent(target(search));
        overtaken_bytes += sent;
        EXPECT_LT(sent, page_size / 4);
    }
    std::printf("body bytes served to %d overtaken searches: %zu (pages of %zu)\n", searches - 1,
                overtaken_bytes, page_size);
    EXPECT_EQ(site.body_bytes_sent(target(searches - 1)), page_size);

    ASSERT_EQ(row_count(), 20);
    EXPECT_EQ(cell(0, 0), ui("k9 1080p 第1部"));
    EXPECT_EQ(cell(19, 1), QString::fromStdString(site_root() + "/d/1-20.html"));
}

}  // namespace
