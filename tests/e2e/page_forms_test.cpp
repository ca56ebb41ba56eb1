// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Pages as sites write them, read through the real window: a result page in
// GBK with markup in its titles, pages in UTF-16, and a detail page whose
// magnet link is written with "&amp;" as an href must be.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>

#include "program_fixture.h"
#include "text/codepage.h"

namespace {

class PageFormsTest : public ProgramFixture {
  protected:
    void SetUp() override { start_program(); }

    [[nodiscard]] std::string item(const char* path, const char* title) const {
        return "<a href=\"" + site_root() + path + "\">" + title + "</a></li><li>";
    }
};

// The title bytes as a GBK page holds them.
std::string in_gbk(const char* utf8) { return gbk(utf8).str(); }

// A page's text in UTF-16, in either byte order.
std::string in_utf16(const std::string& utf8, bool big_endian) {
    std::string bytes;
    for (const QChar unit : QString::fromStdString(utf8)) {
        const auto high = static_cast<char>(unit.unicode() >> 8);
        const auto low = static_cast<char>(unit.unicode() & 0xFF);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

TEST_F(PageFormsTest, AGbkPageListsItsTitlesAsABrowserShowsThem) {
    test_site::Reply reply;
    reply.headers = {"Content-Type: text/html; charset=gbk"};
    reply.body = "<html><head><meta charset=\"gbk\"><title>" + in_gbk("搜索") +
                 "</title></head><body><ul><li>" +
                 item("/d/g-1.html", (in_gbk("<b>功夫</b>2 第1页第2条")).c_str()) +
                 item("/d/g-2.html", (in_gbk("功夫2 &amp; 少林")).c_str()) +
                 item("/d/g-3.html", (in_gbk(" &quot;导演剪辑版&quot;\t 功夫 ")).c_str()) +
                 "</ul></body></html>";
    script(first_page_target, reply);
    ASSERT_TRUE(search_and_wait());

    ASSERT_EQ(row_count(), 3);
    EXPECT_EQ(cell(0, 0), ui("功夫2 第1页第2条"));
    EXPECT_EQ(cell(1, 0), ui("功夫2 & 少林"));
    EXPECT_EQ(cell(2, 0), ui("\"导演剪辑版\" 功夫"));
    // A screen reader speaks the title the list shows.
    QAccessibleTableInterface* rows =
        QAccessible::queryAccessibleInterface(find(u"超级列表框1"))->tableInterface();
    ASSERT_NE(rows, nullptr);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rows->cellAt(row, 0)->text(QAccessible::Name), cell(row, 0));
    }
    EXPECT_EQ(cell(1, 1), QString::fromStdString(site_root() + "/d/g-2.html"));
}

// A result page in UTF-16 that only its byte-order mark names, and a detail
// page in UTF-16 that only its header names: the list shows the Chinese
// titles, and the magnet link is found and handed over.
TEST_F(PageFormsTest, Utf16PagesAreReadWhole) {
    const std::string page = "<html><head><title>搜索</title></head><body><ul><li>" +
                             item("/d/u-1.html", "<b>功夫</b>2 第1部") +
                             item("/d/u-2.html", "少林 &amp; 武当 第2部") + "</ul></body></html>";
    script(first_page_target, test_site::page("\xFF\xFE" + in_utf16(page, false)));
    test_site::Reply detail = test_site::page(
        in_utf16("<a href=\"/play\">BTUP在线观看</a>\r\n"
                 "<a href=\"magnet:?xt=urn:btih:fade&amp;dn=%E5%8A%9F%E5%A4%AB\">磁力链接</a>",
                 true));
    detail.headers = {"Content-Type: text/html; charset=utf-16be"};
    script("/d/u-1.html", detail);
    ASSERT_TRUE(search_and_wait());

    ASSERT_EQ(row_count(), 2);
    EXPECT_EQ(cell(0, 0), ui("功夫2 第1部"));
    EXPECT_EQ(cell(1, 0), ui("少林 & 武当 第2部"));
    EXPECT_EQ(cell(1, 1), QString::fromStdString(site_root() + "/d/u-2.html"));
    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    EXPECT_EQ(hand_offs(), std::vector<QString>{ui("magnet:?xt=urn:btih:fade&dn=功夫")});
}

// A byte-order mark outranks the header, as in browsers: a UTF-8 result page
// behind a server's Latin-1 default, and a UTF-16 detail page behind a GBK
// label, are read in the mark's charset, the UTF-16 one whole.
TEST_F(PageFormsTest, AByteOrderMarkOutranksAWrongHeader) {
    test_site::Reply results =
        test_site::page("\xEF\xBB\xBF<html><body><ul><li>" + item("/d/m-1.html", "功夫 第1部") +
                        "</ul></body></html>");
    results.headers = {"Content-Type: text/html; charset=iso-8859-1"};
    script(first_page_target, results);
    test_site::Reply detail = test_site::page(
        "\xFE\xFF" + in_utf16("<a href=\"/play\">BTUP在线观看</a>\r\n"
                              "<a href=\"magnet:?xt=urn:btih:b0b&amp;dn=%E5%8A%9F\">磁力链接</a>",
                              true));
    detail.headers = {"Content-Type: text/html; charset=gbk"};
    script("/d/m-1.html", detail);
    ASSERT_TRUE(search_and_wait());

    ASSERT_EQ(row_count(), 1);
    EXPECT_EQ(cell(0, 0), ui("功夫 第1部"));
    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    EXPECT_EQ(hand_offs(), std::vector<QString>{ui("magnet:?xt=urn:btih:b0b&dn=功")});
}

TEST_F(PageFormsTest, AMagnetLinkWrittenWithAmpIsHandedOverAndCopiedWithPlainAmpersands) {
    script(first_page_target, test_site::page("<ul><li>" + item("/d/a-1.html", "one") + "</ul>"));
    // The start and end markers of a detail page, around an href in which
    // "&" is written as HTML requires; the name is percent-encoded UTF-8.
    const std::string detail =
        "<a href=\"/play\">BTUP\xE5\x9C\xA8\xE7\xBA\xBF\xE8\xA7\x82\xE7\x9C\x8B</a>\r\n"
        "<a href=\"magnet:?xt=urn:btih:c0ffee&amp;dn=%E5%8A%9F%E5%A4%AB&amp;tr=udp%3A%2F%2Ft"
        "\">\xE7\xA3\x81\xE5\x8A\x9B\xE9\x93\xBE\xE6\x8E\xA5</a>";
    script("/d/a-1.html", test_site::page(detail));
    ASSERT_TRUE(search_and_wait());
    ASSERT_EQ(row_count(), 1);

    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    const QString magnet = ui("magnet:?xt=urn:btih:c0ffee&dn=功夫&tr=udp://t");
    EXPECT_EQ(hand_offs(), std::vector<QString>{magnet});

    ASSERT_TRUE(choose_from_row_menu(0, Qt::Key_C));
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已复制磁力链接")));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("magnet:?xt=urn:btih:c0ffee&dn=%E5%8A%9F%E5%A4%AB&tr=udp://t"));
}

}  // namespace
