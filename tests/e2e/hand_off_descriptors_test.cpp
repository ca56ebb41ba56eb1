// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A double-clicked row's link handed to the desktop while a page is read:
// the handler (a probe in xdg-open's place, first on PATH) holds none of the
// program's descriptors, the page's socket among them, only its three
// standard streams.

#include <QFile>
#include <QTest>

#include "demo_pages.h"
#include "program_fixture.h"
#include "stand_in_xdg_open.h"

namespace {

class HandOffDescriptorsTest : public ProgramFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(xdg_open_.install_link(QStringLiteral(HANDLER_PROBE)));
        qputenv("HANDLER_PROBE_OUT", inherited().toLocal8Bit());
        hand_magnets_to_the_desktop();
    }
    void TearDown() override { qunsetenv("HANDLER_PROBE_OUT"); }
    [[nodiscard]] QString inherited() const { return xdg_open_.file("inherited"); }

  private:
    StandInXdgOpen xdg_open_;
};

TEST_F(HandOffDescriptorsTest, WhileAPageIsReadTheHandlerGetsOnlyTheStandardStreams) {
    start_program();
    ASSERT_TRUE(search_and_wait());
    const std::string second_page = "/s/%E5%8A%9F%E5%A4%AB%32/2/";
    script(second_page, held(demo_pages::result_page(site_root(), "功夫2", 2), 3000));
    site.clear_requests();
    click(u"按钮3");
    ASSERT_TRUE(process_events_until([&] { return !targets().empty(); }));
    double_click_row(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(inherited()); }, 10'000));
    // Page 2 was still being read as the handler started.
    EXPECT_EQ(cell(0, 0), ui("功夫2 1080p 第1部"));
    QFile written(inherited());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "descriptors: 0 1 2\nblocked: 0\nignored: 0\n");
    EXPECT_TRUE(wait_for_threads());
}

}  // namespace
