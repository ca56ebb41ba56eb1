// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window against a real web server: Debian's nginx, serving the
// demo site's pages as static files over TLS with a certificate the test
// makes and trusts.

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>

#include "demo_pages.h"
#include "nginx_site.h"
#include "program_fixture.h"
#include "text/codepage.h"
#include "web/curl_session.h"

namespace {

const QString plain_caption = ui("澄岚—http://www.chenglan.example/");

class NginxTest : public ProgramFixture {
  protected:
    void SetUp() override {
        WebSettings trusting;
        trusting.trusted_certificates = test_site::TestSite::certificate_pem();
        init_web(trusting);
        ASSERT_EQ(nginx.failure(), "");
        // nginx decodes the request's path before it looks for the file.
        ASSERT_TRUE(nginx.put("/s/功夫2/1/index.html",
                              demo_pages::result_page(nginx.https_url(), "功夫2", 1)));
        ASSERT_TRUE(nginx.put("/s/功夫2/2/index.html",
                              demo_pages::result_page(nginx.https_url(), "功夫2", 2)));
        ASSERT_TRUE(nginx.put("/d/1-1.html", demo_pages::detail_page("1-1")));
        const std::string gbk_keyword(demo_pages::gbk_keyword);
        ASSERT_TRUE(nginx.put(
            "/s/" + gbk_keyword + "/1/index.html",
            gbk(demo_pages::result_page(nginx.https_url(), gbk_keyword, 1, "gbk")).str()));
    }
    void TearDown() override { init_web(); }

    [[nodiscard]] bool search_for(const char* status) {
        find<QLabel>(u"透明标签1")->clear();
        click(u"按钮1");
        return wait_for_status(ui(status));
    }

    // The request lines nginx logged, each with its status.
    [[nodiscard]] std::vector<std::string> logged_requests() const {
        std::vector<std::string> lines;
        for (const NginxSite::Logged& logged : nginx.requests()) {
            lines.push_back(logged.request + " " + std::to_string(logged.status));
        }
        return lines;
    }

    NginxSite nginx;
};

const std::string first_page_request = std::string("GET ") + first_page_target + " HTTP/1.1";

// The http root moved to https for good: the search lists the https pages,
// says so, and names the new root; the magnet link of a row comes from
// there too.
TEST_F(NginxTest, AnHttpRootThatRedirectsToHttpsIsFollowedAndItsNewAddressNamed) {
    use_search_root(nginx.http_url());
    start_program();
    ASSERT_TRUE(search_for("网站已迁址，新地址见标题栏"));
    EXPECT_EQ(row_count(), 20);
    EXPECT_EQ(cell(0, 1), QString::fromStdString(nginx.https_url("/d/1-1.html")));
    EXPECT_EQ(window.windowTitle(), plain_caption + ui("（网站已迁至 ") +
                                        QString::fromStdString(nginx.https_url()) + ui("）"));
    double_click_row(0);
    ASSERT_TRUE(wait_for_status(ui("解析完毕，已经打开磁力链接")));
    ASSERT_EQ(hand_offs().size(), 1U);
    // The href writes "&amp;" as HTML requires; the link means "&".
    const QString magnet = hand_offs().front();
    EXPECT_TRUE(magnet.startsWith(QStringLiteral("magnet:?xt=urn:btih:"))) << magnet.toStdString();
    EXPECT_TRUE(magnet.contains(QStringLiteral("&dn="))) << magnet.toStdString();
    EXPECT_FALSE(magnet.contains(QStringLiteral("&amp;"))) << magnet.toStdString();
    EXPECT_EQ(logged_requests(),
              (std::vector<std::string>{first_page_request + " 301", first_page_request + " 200",
                                        "GET /d/1-1.html HTTP/1.1 200"}));
}

// Nothing listens at the first root: the second, nginx, serves the list and
// its next page, and the person sees which site served.
TEST_F(NginxTest, AFirstRootThatRefusesFallsThroughToASecondThatServes) {
    use_search_roots({dead_root(), nginx.https_url()});
    start_program();
    ASSERT_TRUE(search_for("已改用备用网站，见标题栏"));
    EXPECT_EQ(row_count(), 20);
    EXPECT_EQ(window.windowTitle(), plain_caption + ui("（结果来自 ") +
                                        QString::fromStdString(nginx.https_url()) + ui("）"));
    click(u"按钮3");
    ASSERT_TRUE(wait_for_status(ui("现正为第（2）页")));
    EXPECT_EQ(logged_requests(),
              (std::vector<std::string>{first_page_request + " 200",
                                        "GET /s/%E5%8A%9F%E5%A4%AB%32/2/ HTTP/1.1 200"}));
}

// Titles written as sites write them, the keyword in bold and "&" and
// quotes as references, read as plain text; and a page in GBK, declared in
// the header and in a <meta>, lists its Chinese titles right.
TEST_F(NginxTest, TitlesReadAsPlainTextAndAGbkPageListsItsChineseTitles) {
    use_search_root(nginx.https_url());
    start_program();
    ASSERT_TRUE(search_for("双击表项 立即解析磁力链接"));
    ASSERT_EQ(row_count(), 20);
    EXPECT_EQ(cell(0, 0), ui("功夫2 1080p 第1部"));
    EXPECT_EQ(cell(1, 0), ui("功夫2 国语&中字 第2部"));
    EXPECT_EQ(cell(3, 0), ui("功夫2 \"蓝光原盘\" 第4部"));

    find<QLineEdit>(u"编辑框1")
        ->setText(
            QString::fromUtf8(demo_pages::gbk_keyword.data(), demo_pages::gbk_keyword.size()));
    ASSERT_TRUE(search_for("双击表项 立即解析磁力链接"));
    ASSERT_EQ(row_count(), 20);
    EXPECT_EQ(cell(0, 0), ui("少林 1080p 第1部"));
    EXPECT_EQ(cell(1, 0), ui("少林 国语&中字 第2部"));
}

// A root with a user name and password, its site asking for them: they
// reach that site's requests and nothing else. No Referer carries them,
// a redirect to another host takes no Authorization along, and no line the
// program writes (the CHENGLAN_DEBUG lines, the list, the status, the
// caption) holds the password.
TEST_F(NginxTest, ARootsPasswordReachesItsOwnSiteAndNothingElse) {
    const std::string user = "reader";
    const std::string password = "open-sesame";
    ASSERT_TRUE(nginx.allow(user, password));
    const std::string row = "</a></li><li><a href=\"";
    ASSERT_TRUE(nginx.put("/private/s/功夫2/1/index.html",
                          "<ul><li><a href=\"/private/d/1-1.html\">本站 第1部" + row +
                              "/private/away/1-2.html\">别站 第2部" + row +
                              "/private/d/gone.html\">不在 第3部</a></li><li></ul>"));
    ASSERT_TRUE(nginx.put("/private/d/1-1.html", demo_pages::detail_page("1-1")));
    ASSERT_TRUE(nginx.put("/d/1-2.html", demo_pages::detail_page("1-2")));
    WebSettings debugging;
    debugging.trusted_certificates = test_site::TestSite::certificate_pem();
    debugging.report_transfers = true;
    init_web(debugging);
    const std::string authority = "127.0.0.1:" + std::to_string(nginx.https_port());
    use_search_root("https://" + user + ":" + password + "@" + authority + "/private");

    testing::internal::CaptureStderr();
    start_program();
    const bool listed = search_and_wait();
    std::vector<QString> shown = {status(), window.windowTitle()};
    for (int row_index = 0; row_index < row_count(); ++row_index) {
        shown.push_back(cell(row_index, 0));
        shown.push_back(cell(row_index, 1));
    }
    double_click_row(0);
    const bool first_handed_over = wait_for_status(ui("解析完毕，已经打开磁力链接"));
    operations.view().show_status(Text());
    double_click_row(1);
    const bool second_handed_over = wait_for_status(ui("解析完毕，已经打开磁力链接"));
    double_click_row(2);
    const bool refusal_shown = wait_for_status(ui("获取失败，网站拒绝了请求（HTTP 404）"));
    shown.push_back(status());
    const std::string written = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(listed);
    const QString masked = QString::fromStdString("https://" + user + ":****@" + authority);
    EXPECT_EQ(row_count(), 3);
    EXPECT_EQ(cell(0, 0), ui("本站 第1部"));
    EXPECT_EQ(cell(0, 1), masked + QStringLiteral("/private/d/1-1.html"));
    EXPECT_EQ(cell(1, 1), masked + QStringLiteral("/private/away/1-2.html"));
    EXPECT_TRUE(first_handed_over);
    EXPECT_TRUE(second_handed_over);
    EXPECT_TRUE(refusal_shown);
    EXPECT_EQ(hand_offs().size(), 2U);

    // curl asks first and answers the site's challenge: each page of the
    // private site is asked for twice, the second time with the credentials;
    // the page on "localhost" gets none, though the redirect came from them.
    const std::string authorization =
        "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
    const std::string search = "GET /private" + std::string(first_page_target) + " HTTP/1.1";
    struct Expected {
        std::string request;
        std::string host;
        bool authorized;
        int status;
    };
    const std::vector<Expected> expected = {
        {search, "127.0.0.1", false, 401},
        {search, "127.0.0.1", true, 200},
        {"GET /private/d/1-1.html HTTP/1.1", "127.0.0.1", false, 401},
        {"GET /private/d/1-1.html HTTP/1.1", "127.0.0.1", true, 200},
        {"GET /private/away/1-2.html HTTP/1.1", "127.0.0.1", false, 401},
        {"GET /private/away/1-2.html HTTP/1.1", "127.0.0.1", true, 302},
        {"GET /d/1-2.html HTTP/1.1", "localhost", false, 200},
        {"GET /private/d/gone.html HTTP/1.1", "127.0.0.1", false, 401},
        {"GET /private/d/gone.html HTTP/1.1", "127.0.0.1", true, 404},
    };
    const std::vector<NginxSite::Logged> logged = nginx.requests();
    ASSERT_EQ(logged.size(), expected.size());
    for (std::size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE(logged[i].request + " to " + logged[i].host);
        EXPECT_EQ(logged[i].request, expected[i].request);
        EXPECT_EQ(logged[i].host, expected[i].host);
        EXPECT_EQ(logged[i].authorization, expected[i].authorized ? authorization : "");
        EXPECT_EQ(logged[i].status, expected[i].status);
        // The Referer names the page asked for, without "user:password@".
        EXPECT_TRUE(logged[i].referer.starts_with("https://" + authority + "/private/"))
            << logged[i].referer;
        EXPECT_EQ(logged[i].referer.find(password), std::string::npos) << logged[i].referer;
    }

    // The refused detail page was named on standard error, its password
    // masked; the password stands in no line written, nor in the window.
    EXPECT_NE(written.find(masked.toStdString() + "/private/d/gone.html: HTTP error"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find(password), std::string::npos) << written;
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains(QString::fromStdString(password))) << text.toStdString();
    }
}

}  // namespace
