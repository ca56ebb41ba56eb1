// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// What the clipboard gets is what the desktop would have got: the link that
// a stand-in xdg-open first on PATH receives, beside the copies of the row's
// menu and of a hand-off that no program takes.

#include <QApplication>
#include <QClipboard>
#include <QFile>

#include "program_fixture.h"
#include "stand_in_xdg_open.h"

namespace {

class CopiedLinkTest : public ProgramFixture {
  protected:
    void SetUp() override {
        // It keeps its one argument and, as where no program is set up for
        // magnet links, exits with 3.
        ASSERT_TRUE(
            xdg_open_.install_script("printf '%s' \"$1\" > \"$folder/argument.part\"\n"
                                     "mv \"$folder/argument.part\" \"$folder/argument\"\n"
                                     "exit 3\n"));
        hand_magnets_to_the_desktop();
        start_program();
    }

    [[nodiscard]] QString received() const {
        QFile argument(xdg_open_.file("argument"));
        return argument.open(QIODevice::ReadOnly) ? QString::fromUtf8(argument.readAll())
                                                  : QString();
    }

  private:
    StandInXdgOpen xdg_open_;
};

TEST_F(CopiedLinkTest, TheClipboardHoldsTheLinkXdgOpenReceives) {
    ASSERT_TRUE(search_and_wait());
    QApplication::clipboard()->setText(QStringLiteral("before"));

    double_click_row(4);
    ASSERT_TRUE(wait_for_status(ui("没有程序打开磁力链接，已复制")));
    // The detail page writes the name percent-encoded in UTF-8, with a space.
    const QString handed_over = received();
    EXPECT_EQ(handed_over, QStringLiteral("magnet:?xt=urn:btih:c0ffee1e50000000000000000000000000"
                                          "000000&dn=%E6%BE%84%E5%B2%9A%E6%BC%94%E7%A4%BA%201-5"));
    EXPECT_EQ(QApplication::clipboard()->text(), handed_over);

    QApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(choose_from_row_menu(4, Qt::Key_C));
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已复制磁力链接")));
    EXPECT_EQ(QApplication::clipboard()->text(), handed_over);
}

TEST_F(CopiedLinkTest, TheDetailAddressIsCopiedInTheSameForm) {
    script(first_page_target,
           test_site::page("<ul><li><a href=\"" + site_root() +
                           "/d/\xE8\xAF\xA6\xE6\x83\x85 1.html\">one</a></li><li></ul>"));
    ASSERT_TRUE(search_and_wait());
    ASSERT_EQ(row_count(), 1);

    ASSERT_TRUE(choose_from_row_menu(0, Qt::Key_A));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromStdString(site_root() + "/d/%E8%AF%A6%E6%83%85%201.html"));
}

}  // namespace
