// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window searching a site through a definition written here, as a
// person's would be: its pages served by nginx, the rows its selectors mean,
// and a double-click on a row whose magnet link is on the row, on its detail
// page, or only an info-hash; a site that asks in windows-1251 by POST, and
// one behind a browser check, served by a loopback site that logs the bytes.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QtTest>
#include <filesystem>
#include <iterator>
#include <string>

#include "app/qt_text.h"
#include "compiled_definition.h"
#include "nginx_site.h"
#include "program_fixture.h"
#include "search/texts.h"
#include "text/codepage.h"
#include "web/curl_session.h"

namespace {

const std::string hash(40, 'e');

// A definition of the kind the community writes for a table site.
std::string table_definition(const std::string& link, const std::string& search) {
    return R"y(---
id: e2e-table
name: E2E table
type: public
encoding: UTF-8
links:
  - )y" + link +
           R"y(
search:
)y" + search +
           R"y(
  rows:
    selector: "table#results > tbody > tr:has(td.title)"
  fields:
    title:
      selector: td.title a
    details:
      selector: td.title a
      attribute: href
    magnet:
      selector: a[href^="magnet:"]
      attribute: href
      optional: true
    infohash:
      selector: td.hash
      optional: true
download:
  selectors:
    - selector: "#links a[href^='magnet:']"
      attribute: href
)y";
}

const char* const get_search = R"y(  paths:
    - path: table/results.html
  inputs:
    q: "{{ .Keywords }}"
    page: "{{ .Query.Page }}")y";

std::string results_page() {
    return "<html><head><meta charset=utf-8></head><body><table id=results>"
           "<tr><th>Name</th></tr>"
           "<tr><td class=title><a href='../d/1.html'>功夫 第一部</a></td>"
           "<td><a href='magnet:?xt=urn:btih:1111&amp;dn=one'>m</a></td></tr>"
           "<tr><td class=title><a href='/d/2.html'>功夫  第二部</a></td></tr>"
           "<tr><td class=title><a href='/d/3.html'>第三部</a></td><td class=hash>" +
           hash + "</td></tr></table></body></html>";
}

class DefinitionSiteTest : public ProgramFixture {
  protected:
    void TearDown() override { init_web(); }

    void start_on_nginx() {
        WebSettings trusting;
        trusting.trusted_certificates = test_site::TestSite::certificate_pem();
        init_web(trusting);
        ASSERT_EQ(nginx.failure(), "");
        ASSERT_TRUE(nginx.put("/table/results.html", results_page()));
        ASSERT_TRUE(nginx.put("/d/2.html",
                              "<p id=links><a href='magnet:?xt=urn:btih:2222&amp;dn=two'>get</a>"));
        const std::string root = nginx.https_url("/");
        use_search_root(root);
        use_definition(compiled_definition(table_definition(root, get_search)));
        start_program();
    }
    [[nodiscard]] bool search_for(const Text& status) {
        find<QLineEdit>(u"编辑框1")->setText(ui("功夫"));
        find<QLabel>(u"透明标签1")->clear();
        click(u"按钮1");
        return wait_for_status(to_qstring(status));
    }
    [[nodiscard]] bool handed_off(std::size_t count) const {
        return process_events_until([&] { return hand_offs().size() >= count; });
    }

    NginxSite nginx;
};

TEST_F(DefinitionSiteTest, TheRowsTheDefinitionMeansAndTheirMagnetLinksWhereverTheyStand) {
    start_on_nginx();
    ASSERT_TRUE(search_for(workflow_texts().double_click_hint));
    ASSERT_EQ(row_count(), 3);
    EXPECT_EQ(cell(0, 0), ui("功夫 第一部"));
    EXPECT_EQ(cell(0, 1), QString::fromStdString(nginx.https_url("/d/1.html")));
    EXPECT_EQ(cell(1, 0), ui("功夫 第二部"));
    EXPECT_EQ(cell(2, 1), QString::fromStdString(nginx.https_url("/d/3.html")));
    const auto logged = nginx.requests();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().request,
              "GET /table/results.html?q=%E5%8A%9F%E5%A4%AB&page=1 HTTP/1.1");

    // On the row: handed over with no request.
    const std::size_t asked = nginx.requests().size();
    double_click_row(0);
    ASSERT_TRUE(handed_off(1));
    EXPECT_EQ(hand_offs()[0], QStringLiteral("magnet:?xt=urn:btih:1111&dn=one"));
    EXPECT_EQ(nginx.requests().size(), asked);
    // On the detail page, which is read for it.
    double_click_row(1);
    ASSERT_TRUE(handed_off(2));
    EXPECT_EQ(hand_offs()[1], QStringLiteral("magnet:?xt=urn:btih:2222&dn=two"));
    EXPECT_EQ(nginx.requests().back().request, "GET /d/2.html HTTP/1.1");
    // Only an info-hash: the link is made from it and the title.
    double_click_row(2);
    ASSERT_TRUE(handed_off(3));
    EXPECT_EQ(hand_offs()[2], QString::fromStdString("magnet:?xt=urn:btih:" + hash +
                                                     "&dn=%E7%AC%AC%E4%B8%89%E9%83%A8"));
}

// A site that gives .torrent files: a double-click keeps the file whole and
// hands it to the torrent client, the row menu copies the magnet link made
// from it, and an HTML page in a file's place is refused with nothing kept.
TEST_F(DefinitionSiteTest, ARowsTorrentFileIsKeptWholeAndHandedOverAndAPageInItsPlaceRefused) {
    WebSettings trusting;
    trusting.trusted_certificates = test_site::TestSite::certificate_pem();
    init_web(trusting);
    ASSERT_EQ(nginx.failure(), "");
    // Its piece hashes hold zero bytes, which a page's text would lose.
    const std::string pieces("\0\1\2\0\0\5\6\7\0\x09\x0a\x0b\x0c\0\x0e\x0f\x10\x11\0\x13", 20);
    const std::string torrent =
        "d8:announce26:http://tracker.example/ann4:infod6:lengthi3e4:name5:a.bin12:piece "
        "lengthi16384e6:pieces20:" +
        pieces + "ee";
    ASSERT_TRUE(nginx.put("/files/a.torrent", torrent));
    ASSERT_TRUE(nginx.put("/files/login.torrent", "<html><body>Please log in</body></html>"));
    ASSERT_TRUE(nginx.put("/table/results.html",
                          "<table id=results><tr><td class=title><a href=/d/a.html>a</a></td>"
                          "<td><a class=dl href=/files/a.torrent>t</a></td></tr>"
                          "<tr><td class=title><a href=/d/b.html>b</a></td>"
                          "<td><a class=dl href=/files/login.torrent>t</a></td></tr></table>"));
    const std::string root = nginx.https_url("/");
    std::string yaml = table_definition(root, get_search);
    // Rows that give a file: no download block says where a page holds a link.
    yaml = yaml.substr(0, yaml.find("download:\n  selectors:"));
    yaml.replace(
        yaml.find("    infohash:"), 0,
        "    download:\n      selector: a.dl\n      attribute: href\n      optional: true\n");
    const std::string folder = testing::TempDir() + "definition-site-torrents";
    std::filesystem::remove_all(folder);
    use_torrent_folder(folder);
    use_search_root(root);
    use_definition(compiled_definition(yaml));
    start_program();
    ASSERT_TRUE(search_for(workflow_texts().double_click_hint));
    ASSERT_EQ(row_count(), 2);

    double_click_row(0);
    ASSERT_TRUE(wait_for_status(to_qstring(workflow_texts().torrent_opened)));
    const auto files = files_handed();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(std::filesystem::path(files[0].path).parent_path(), std::filesystem::path(folder));
    EXPECT_EQ(files[0].bytes, torrent);
    EXPECT_EQ(nginx.requests().back().referer, nginx.https_url("/d/a.html"));

    // The SHA-1 of the info dictionary's bytes, as Python's hashlib gives it.
    ASSERT_TRUE(choose_from_row_menu(0, Qt::Key_C));
    ASSERT_TRUE(wait_for_status(to_qstring(workflow_texts().magnet_copied)));
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("magnet:?xt=urn:btih:6b9cd48aff1be6f2e625592cb5f567dedc5939ca&dn=a.bin&tr="
                       "http%3A%2F%2Ftracker.example%2Fann"));

    double_click_row(1);
    ASSERT_TRUE(wait_for_status(to_qstring(workflow_texts().torrent_html_page)));
    EXPECT_EQ(files_handed().size(), 1U);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(DefinitionSiteTest, AWindows1251SiteIsAskedByPostAndReadInItsCharset) {
    test_site::Reply page = test_site::page(
        "<table id=results><tr><td class=title><a href=/d/9>\xCF\xF0\xE8\xE2\xE5\xF2</a></td></tr>"
        "</table>");
    page.headers = {"Content-Type: text/html"};
    script("/find", page);
    std::string yaml = table_definition(site_root() + "/", R"y(  paths:
    - path: find
      method: post
  inputs:
    q: "{{ .Keywords }}")y");
    yaml.replace(yaml.find("encoding: UTF-8"), 15, "encoding: windows-1251");
    use_definition(compiled_definition(yaml));
    start_program();
    find<QLineEdit>(u"编辑框1")->setText(ui("привет"));
    click(u"按钮1");
    ASSERT_TRUE(wait_for_status(to_qstring(workflow_texts().double_click_hint)));
    ASSERT_EQ(row_count(), 1);
    EXPECT_EQ(cell(0, 0), ui("Привет"));
    EXPECT_EQ(targets().back(), "/find");
}

TEST_F(DefinitionSiteTest, ASiteBehindABrowserCheckSaysSoAndKeepsTheList) {
    test_site::Reply check = test_site::page("<title>Just a moment...</title>", 403);
    check.headers.push_back("cf-mitigated: challenge");
    script("/table/results.html?q=%E5%8A%9F%E5%A4%AB&page=1", check);
    use_definition(compiled_definition(table_definition(site_root() + "/", get_search)));
    start_program();
    find<QLineEdit>(u"编辑框1")->setText(ui("功夫"));
    click(u"按钮1");
    ASSERT_TRUE(wait_for_status(to_qstring(workflow_texts().browser_check)));
    EXPECT_EQ(row_count(), 0);
}

}  // namespace
