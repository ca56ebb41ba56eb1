// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// An address from a site's page whose authority cannot be read without
// guessing: each one here was once repaired into the address of the loopback
// site below and fetched from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_fixture.h"
#include "web/fetch_bytes.h"
#include "web/http_request.h"

namespace {

using test_site::Loopback;
using test_site::Request;
using test_site::TestSite;

class MalformedAddressTest : public HttpTest {
  protected:
    TestSite site4{[](const Request&) { return test_site::page("reached"); }};
    TestSite site6{[](const Request&) { return test_site::page("reached"); }};

    void SetUp() override {
        HttpTest::SetUp();
        site4.start();
        site6.start(Loopback::ipv6);
    }

    [[nodiscard]] std::size_t requests_received() const {
        return site4.requests().size() + site6.requests().size();
    }
};

TEST_F(MalformedAddressTest, EndsTheFetchAsNothingReadWithoutARequest) {
    const std::string port4 = std::to_string(site4.port());
    const std::string port6 = std::to_string(site6.port());
    const std::vector<std::string> malformed = {
        "http://[::1]junk:" + port6 + "/x",
        "http://[::1]:" + port6 + "]/x",
        "http://127.0.0.1:+" + port4 + "/x",
        "http://127.0.0.1: " + port4 + "/x",
        "http://127.0.0.1:1:" + port4 + "/x",
        "http://127.0.0.1:" + port4 + "x/x",
        "http://[::1/x",
    };
    for (const std::string& url : malformed) {
        SCOPED_TRACE(url);
        const Page page = fetch_page(Text(url));
        EXPECT_EQ(outcome_name(page.outcome), outcome_name(FetchOutcome::nothing_read));
        EXPECT_EQ(Text(page.body), Text());
        const BytesPage bytes = fetch_bytes_page(Text(url));
        EXPECT_EQ(outcome_name(bytes.outcome), outcome_name(FetchOutcome::nothing_read));
        EXPECT_EQ(http_request(Text(url)), Bytes());
        EXPECT_EQ(requests_received(), 0u);
    }
    // The same sites, written plainly, are reached.
    EXPECT_EQ(Text(fetch_page(Text("http://[::1]:" + port6 + "/x")).body), Text("reached"));
    EXPECT_EQ(Text(fetch_page(Text("http://127.0.0.1:" + port4 + "/x")).body), Text("reached"));
    EXPECT_EQ(requests_received(), 2u);
}

}  // namespace
