// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The update check's own GET.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "body_only_fetch.h"
#include "http_fixture.h"
#include "web/fetch_bytes.h"

namespace {

using test_site::Reply;
using test_site::Request;
using test_site::TestSite;

// Three routes: /moved redirects to /notice, /guarded needs Basic credentials, and every other
// target serves the reply that each test sets.
class FetchBytesTest : public HttpTest {
  protected:
    test_site::SharedReply reply{test_site::page("ok")};
    TestSite site{[this](const Request& request) { return handle(request); }};

    void SetUp() override {
        HttpTest::SetUp();
        site.start();
    }

    Reply handle(const Request& request) {
        if (request.target == "/moved") return test_site::redirect("/notice");
        if (request.target == "/guarded") {
            // Basic credentials "editor" / "s3cret".
            if (request.header("Authorization") == "Basic ZWRpdG9yOnMzY3JldA==") {
                return test_site::page("let in");
            }
            // Without the expected Authorization header, the site answers 401 with a Basic
            // challenge, so that a client holding credentials asks again.
            Reply challenge = test_site::page("who?", 401);
            challenge.headers.push_back("WWW-Authenticate: Basic realm=\"notice\"");
            return challenge;
        }
        return reply.get();
    }
};

// The request target keeps the query but not the "#top" fragment. The request is HTTP/1.0 with
// only Host, User-Agent and Accept lines. The 11-byte body comes back whole, past its zero byte.
TEST_F(FetchBytesTest, SendsItsOwnPlainRequestWithoutTheFragment) {
    reply.set(test_site::page(std::string("公告\0tail", 11)));
    EXPECT_EQ(fetch_bytes(Text(site.url("/notice?v=1#top"))), Bytes(std::string("公告\0tail", 11)));
    const std::vector<Request> requests = site.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head, "GET /notice?v=1 HTTP/1.0\r\nHost: " + site.authority() +
                                    "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows "
                                    "NT 5.0)\r\nAccept: */*\r\n\r\n");
}

// The 404 body comes back as it is. /moved leads to /notice, which serves the same reply.
TEST_F(FetchBytesTest, StatusIsNotLookedAtAndRedirectsAreFollowed) {
    reply.set(test_site::page("<h1>gone</h1>", 404));
    EXPECT_EQ(fetch_bytes(Text(site.url("/notice"))), Bytes(std::string("<h1>gone</h1>")));
    EXPECT_EQ(fetch_bytes(Text(site.url("/moved"))), Bytes(std::string("<h1>gone</h1>")));
}

// The first request goes without credentials. After the challenge, the address's credentials
// answer it, so exactly two requests reach the site.
TEST_F(FetchBytesTest, CredentialsInTheAddressAnswerTheServersChallenge) {
    const std::string url = "http://editor:s3cret@" + site.authority() + "/guarded";
    EXPECT_EQ(fetch_bytes(Text(url)), Bytes(std::string("let in")));
    const std::vector<Request> requests = site.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(requests[1].target, "/guarded");
}

// An empty address and a site that closes before replying both give empty bytes, not an error.
TEST_F(FetchBytesTest, NothingToReadGivesEmptyBytes) {
    EXPECT_TRUE(fetch_bytes(Text()).empty());
    Reply closing;
    closing.fault = test_site::Fault::close_before_reply;
    reply.set(closing);
    EXPECT_TRUE(fetch_bytes(Text(site.url("/notice"))).empty());
}

}  // namespace
