// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Servers that fail, stall or never stop: every call ends, within its limits,
// with what could be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "body_only_fetch.h"
#include "http_fixture.h"
#include "loopback_socket.h"
#include "web/curl_transfer.h"
#include "web/fetch_bytes.h"
#include "web/http_request.h"

namespace {

using test_site::Fault;
using test_site::Reply;
using test_site::Request;
using test_site::TestSite;

class HttpFaultTest : public HttpTest {
  protected:
    test_site::SharedReply reply{test_site::page("0123456789")};
    TestSite site{[this](const Request& request) {
        if (request.target == "/loop") return test_site::redirect("/loop");
        return reply.get();
    }};

    void set_fault(Fault fault, std::size_t after = 0) {
        Reply faulty = test_site::page("0123456789");
        faulty.fault = fault;
        faulty.fault_after = after;
        reply.set(faulty);
    }

    void SetUp() override {
        HttpTest::SetUp();
        site.start();
    }

    TransferResult transfer(const std::string& url, const WebSettings& settings,
                            bool body_up_to_nul = false) {
        TransferRequest request;
        request.url = url;
        request.body_up_to_nul = body_up_to_nul;
        CurlEasy easy = new_easy_handle();
        return perform_transfer(easy.get(), request, settings);
    }
};

// A label over 63 bytes cannot be put into a DNS query, so the lookup fails
// on this machine without a packet leaving it.
const std::string unresolvable = "http://" + std::string(64, 'a') + ".invalid/";

TEST_F(HttpFaultTest, NothingReadGivesEmptyResultsAfterComposingAndMerging) {
    LoopbackSocket closed(false);
    ASSERT_NE(closed.port(), 0);
    struct Case {
        const char* name;
        std::string url;
        Fault fault;
    };
    const std::vector<Case> cases = {
        {"refused port", "http://127.0.0.1:" + std::to_string(closed.port()) + "/", Fault::none},
        {"host that does not resolve", unresolvable, Fault::none},
        {"closed before answering", site.url("/"), Fault::close_before_reply},
        {"silent after the request", site.url("/"), Fault::stall_before_reply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_fault(c.fault);
        Text cookies("a=1;b=2");
        Text received_cookies("stale");
        Text headers;
        Text received_headers("stale");
        const Bytes body = http_request(Text(c.url), 0, {}, &cookies, &received_cookies, &headers,
                                        &received_headers);
        EXPECT_TRUE(body.empty());
        EXPECT_EQ(headers, Text(default_header_lines(c.url) + "\r\nCookie: a=1;b=2"));
        EXPECT_EQ(received_headers, Text());
        EXPECT_EQ(received_cookies, Text());
        EXPECT_EQ(cookies, Text("a=1; b=2"));  // the merge ran on nothing received
        EXPECT_EQ(fetch_text(Text(c.url)), Text());
    }
}

// Every way a transfer can end, told apart: both fetches carry the outcome
// and the last response's status beside the body they have always given.
TEST_F(HttpFaultTest, EachTransferEndsNothingReadAnsweredOrBrokenOff) {
    WebSettings settings = test_settings();
    settings.transfer_timeout = std::chrono::milliseconds(2500);
    init_web(settings);
    LoopbackSocket closed(false);
    ASSERT_NE(closed.port(), 0);
    const auto faulty = [](Reply reply, Fault fault, std::size_t after) {
        reply.fault = fault;
        reply.fault_after = after;
        return reply;
    };
    Reply drip = test_site::page(std::string(40, 'd'));
    drip.piece_size = 1;
    drip.piece_delay = std::chrono::milliseconds(200);
    const Reply body = test_site::page("0123456789");
    using enum FetchOutcome;
    struct Case {
        const char* name;
        std::string url;
        Reply reply;
        FetchOutcome outcome;
        long status;
    };
    const std::vector<Case> cases = {
        {"refused port", "http://127.0.0.1:" + std::to_string(closed.port()) + "/", body, refused,
         0},
        {"host that does not resolve", unresolvable, body, name_not_resolved, 0},
        {"closed before answering", site.url("/"), faulty(body, Fault::close_before_reply, 0),
         nothing_read, 0},
        {"silent after the request", site.url("/"), faulty(body, Fault::stall_before_reply, 0),
         nothing_read, 0},
        {"redirect loop", site.url("/loop"), body, nothing_read, 302},
        {"redirect to a file", site.url("/"), test_site::redirect("file:///etc/passwd"),
         nothing_read, 302},
        {"whole page", site.url("/"), body, answered, 200},
        {"empty page", site.url("/"), test_site::page(""), answered, 200},
        {"error page", site.url("/"), test_site::page("gone", 404), answered, 404},
        {"server error", site.url("/"), test_site::page("", 503), answered, 503},
        {"no content", site.url("/"), test_site::page("", 204), answered, 204},
        {"head, then closed", site.url("/"), faulty(body, Fault::close_mid_body, 0), broken_off,
         200},
        {"closed mid-body", site.url("/"), faulty(body, Fault::close_mid_body, 4), broken_off, 200},
        {"silent mid-body", site.url("/"), faulty(body, Fault::stall_mid_body, 4), broken_off, 200},
        {"total limit mid-body", site.url("/"), drip, broken_off, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply.set(c.reply);
        const Page page = fetch_page(Text(c.url));
        EXPECT_EQ(outcome_name(page.outcome), outcome_name(c.outcome));
        EXPECT_EQ(page.status, c.status);
        const BytesPage bytes = fetch_bytes_page(Text(c.url));
        EXPECT_EQ(outcome_name(bytes.outcome), outcome_name(c.outcome));
        EXPECT_EQ(bytes.status, c.status);
    }
}

// Only the requested host's own failure is the address's fault: a name that
// does not resolve, or a port where nothing listens. A redirect's target is
// the site's choice, a proxy's name and port are the set-up's, and behind a
// proxy the proxy reaches the site (this one answers for every address).
TEST_F(HttpFaultTest, OnlyTheRequestedHostsOwnFailureIsBlamedOnTheAddress) {
    LoopbackSocket closed(false);
    ASSERT_NE(closed.port(), 0);
    const std::string closed_authority = "127.0.0.1:" + std::to_string(closed.port());
    const std::string refused_url = "http://" + closed_authority + "/";
    const std::string unresolvable_proxy = std::string(64, 'p') + ".invalid:3128";
    const Reply body = test_site::page("0123456789");
    using enum FetchOutcome;
    struct Case {
        const char* name;
        std::string url;
        Reply reply;
        std::string proxy;
        // http_proxy as read from the environment, which applies without a
        // proxy of the request's own; empty for none.
        std::string proxy_variable;
        FetchOutcome outcome;
    };
    const Case cases[] = {
        {"site's name", unresolvable, body, "", "", name_not_resolved},
        {"site's port", refused_url, body, "", "", refused},
        {"redirect to a name", site.url("/"), test_site::redirect(unresolvable), "", "",
         nothing_read},
        {"redirect to a port", site.url("/"), test_site::redirect(refused_url), "", "",
         nothing_read},
        {"proxy's name", site.url("/"), body, unresolvable_proxy, "", nothing_read},
        {"proxy's port", site.url("/"), body, closed_authority, "", nothing_read},
        {"proxy's port from the environment", site.url("/"), body, "", "http://" + closed_authority,
         nothing_read},
        {"site's name behind a proxy", unresolvable, body, site.authority(), "", answered},
        {"site's port behind a proxy", refused_url, body, site.authority(), "", answered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply.set(c.reply);
        WebSettings settings = test_settings();
        settings.proxies.http = c.proxy_variable;
        TransferRequest request;
        request.url = c.url;
        request.proxy = c.proxy;
        CurlEasy easy = new_easy_handle();
        const TransferResult result = perform_transfer(easy.get(), request, settings);
        EXPECT_EQ(outcome_name(result.outcome), outcome_name(c.outcome));
    }
}

TEST_F(HttpFaultTest, BytesReadCountTheHeadAndTheBodyThatCame) {
    // Whole or cut, a response's bytes are its head lines, the empty line that
    // ends them, and the body bytes that came.
    for (const std::size_t cut : {std::size_t{10}, std::size_t{4}}) {
        set_fault(cut == 10 ? Fault::none : Fault::close_mid_body, cut);
        const TransferResult result = transfer(site.url("/"), test_settings());
        EXPECT_EQ(result.bytes_read, result.raw_headers.size() + 2 + cut);
    }
    set_fault(Fault::close_before_reply);
    EXPECT_EQ(transfer(site.url("/"), test_settings()).bytes_read, 0u);
}

TEST_F(HttpFaultTest, ABodyCutShortGivesWhatCameBeforeTheCut) {
    for (Fault fault : {Fault::close_mid_body, Fault::stall_mid_body}) {
        set_fault(fault, 4);
        Text received_headers;
        const Bytes body =
            http_request(url_of(site), 0, {}, nullptr, nullptr, nullptr, &received_headers);
        EXPECT_EQ(body, Bytes(std::string("0123")));
        EXPECT_TRUE(received_headers.view().starts_with("HTTP/1.1 200 OK\r\n"));
    }
}

TEST_F(HttpFaultTest, SilenceEndsTheTransferButSlowProgressDoesNot) {
    set_fault(Fault::stall_before_reply);
    EXPECT_EQ(transfer(site.url("/"), test_settings()).error, CURLE_ABORTED_BY_CALLBACK);

    // Six pieces a quarter second apart take longer than the idle limit in
    // all, yet no gap reaches it.
    Reply slow = test_site::page("abcdef");
    slow.piece_size = 1;
    slow.piece_delay = std::chrono::milliseconds(250);
    reply.set(slow);
    const TransferResult result = transfer(site.url("/"), test_settings());
    EXPECT_EQ(result.error, CURLE_OK);
    EXPECT_EQ(result.body, Bytes(std::string("abcdef")));
}

TEST_F(HttpFaultTest, AConnectionThatIsNeverEstablishedTimesOut) {
    // TCP is accepted by the kernel, but the TLS handshake never gets an answer.
    LoopbackSocket silent(true);
    ASSERT_NE(silent.port(), 0);
    WebSettings settings = test_settings();
    settings.connect_timeout = std::chrono::milliseconds(300);
    settings.idle_timeout = std::chrono::milliseconds(60'000);
    const TransferResult result =
        transfer("https://127.0.0.1:" + std::to_string(silent.port()) + "/", settings);
    EXPECT_EQ(result.error, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpFaultTest, ARedirectLoopStopsAfterTenRedirects) {
    const TransferResult result = transfer(site.url("/loop"), test_settings());
    EXPECT_EQ(result.error, CURLE_TOO_MANY_REDIRECTS);
    EXPECT_EQ(site.requests().size(), 11u);
    EXPECT_EQ(fetch_text(url_of(site, "/loop")), Text());
}

TEST_F(HttpFaultTest, AnEndlessBodyStopsAtSixtyFourMebibytes) {
    WebSettings settings;  // the limit in force in the program
    settings.idle_timeout = test_settings().idle_timeout;
    init_web(settings);
    Reply endless;
    endless.fault = Fault::endless_body;
    reply.set(endless);
    const Bytes body = http_request(url_of(site));
    EXPECT_EQ(body.size(), std::size_t{64} << 20);
    EXPECT_EQ(body.view().find_first_not_of('x'), std::string_view::npos);
}

TEST_F(HttpFaultTest, ABodyLimitKeepsTheBytesBeforeIt) {
    WebSettings settings = test_settings();
    settings.body_limit = 7;
    const TransferResult result = transfer(site.url("/"), settings);
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.outcome, FetchOutcome::broken_off);
    EXPECT_EQ(result.body, Bytes(std::string("0123456")));
}

TEST_F(HttpFaultTest, ATextBodyIsReadOnPastItsZeroByteUpToTheLimit) {
    // Kept only up to its zero byte, the body still counts whole: an endless
    // one behind a zero byte is cut at the limit, not read for ever.
    reply.set(test_site::page(std::string("01\0003456789", 10)));
    WebSettings settings = test_settings();
    for (const auto& [limit, outcome] : {std::pair{std::size_t{7}, FetchOutcome::broken_off},
                                         std::pair{std::size_t{10}, FetchOutcome::answered}}) {
        settings.body_limit = limit;
        const TransferResult result = transfer(site.url("/"), settings, true);
        EXPECT_EQ(result.outcome, outcome) << limit;
        EXPECT_EQ(result.body, Bytes(std::string("01"))) << limit;
    }
}

// Only the caller can stop an endless body short of the body limit: it calls
// the fetch off once a megabyte has gone out, or before it begins.
TEST_F(HttpFaultTest, AFetchCalledOffStopsWhereItIsAndSaysSo) {
    Reply endless;
    endless.fault = Fault::endless_body;
    reply.set(endless);
    constexpr std::size_t megabyte = std::size_t{1} << 20;
    const Page stopped =
        fetch_page(url_of(site), [&] { return site.body_bytes_sent("/") < megabyte; });
    EXPECT_EQ(outcome_name(stopped.outcome), outcome_name(FetchOutcome::called_off));
    // What the sockets' buffers hold besides, far short of the 64 MiB limit.
    EXPECT_LT(site.body_bytes_sent("/"), 16 * megabyte);

    site.clear_requests();
    const Page never = fetch_page(url_of(site), [] { return false; });
    EXPECT_EQ(outcome_name(never.outcome), outcome_name(FetchOutcome::called_off));
    EXPECT_TRUE(never.body.empty());
    EXPECT_TRUE(site.requests().empty());
}

}  // namespace
