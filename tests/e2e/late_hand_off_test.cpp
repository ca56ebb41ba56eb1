// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A double-clicked row's link handed to a stand-in xdg-open first on PATH
// that is still running when the program stops waiting for it, and fails
// later, as a chooser that the person cancels does: before or after a newer
// status has been shown.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

#include "app/link_uri.h"
#include "program_fixture.h"
#include "stand_in_xdg_open.h"

namespace {

const char* const magnet_link =
    "magnet:?xt=urn:btih:c0ffee1e10000000000000000000000000000000&dn=澄岚演示 1-1";

class LateHandOffTest : public ProgramFixture, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // It fails once the test lets it, well after the program's patience.
        ASSERT_TRUE(xdg_open_.install_script(
            "for wait in $(seq 600); do [ -e \"$folder/release\" ] && break; sleep 0.05; done\n"
            "touch \"$folder/failing\"\n"
            "exit 3\n"));
        hand_magnets_to_the_desktop();
        start_program();
    }

    [[nodiscard]] QString file(const char* name) const { return xdg_open_.file(name); }
    void let_xdg_open_fail() const {
        QFile release(file("release"));
        ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    }

  private:
    StandInXdgOpen xdg_open_;
};

TEST_P(LateHandOffTest, ALateFailureCopiesTheLinkUnlessANewerStatusHasBeenShown) {
    const bool newer_status_first = GetParam();
    ASSERT_TRUE(search_and_wait());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    double_click_row(0);
    // Still running after the patience: taken, for now.
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    if (newer_status_first) {
        click(u"按钮3");
        ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
        let_xdg_open_fail();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(file("failing")); }, 10'000));
        // Long enough for its end to be seen: it is looked at every few
        // milliseconds.
        QTest::qWait(500);
        EXPECT_EQ(status(), ui("现正为第（2）页"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    } else {
        let_xdg_open_fail();
        ASSERT_TRUE(wait_for_status(ui("没有程序打开磁力链接，已复制")));
        EXPECT_EQ(QApplication::clipboard()->text(), link_uri(ui(magnet_link)));
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, LateHandOffTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "NewerStatusFirst" : "FailureFirst";
                         });

}  // namespace
