// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window against a real web server: Debian's nginx, serving the
// demo site's pages as static files over TLS with a certificate the test
// makes and trusts.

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

}  // namespace
