// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// What CHENGLAN_DEBUG makes a transfer write: one line for each transfer that
// did not end answered or was answered with an HTTP error status, in the
// words the manual pages list, and nothing without it. The probe runs in a process
// of its own, since the variable is read once per process.
#include "web/transfer_report.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "loopback_socket.h"
#include "test_site.h"
#include "web/fetch_outcome.h"

namespace {

// A label over 63 bytes cannot be put into a DNS query, so the lookup fails
// on this machine without a packet leaving it.
const std::string unresolvable = "http://" + std::string(64, 'a') + ".invalid/";

using test_site::Fault;
using test_site::Reply;
using test_site::Request;

struct PipeClose {
    void operator()(std::FILE* pipe) const { static_cast<void>(::pclose(pipe)); }
};

// The probe's standard error; its standard output goes nowhere. `debug`:
// the variable's value, or none to leave it unset.
std::string probe_errors(const std::optional<std::string>& debug, const std::string& url,
                         bool bytes = false) {
    std::string command = debug ? "env CHENGLAN_DEBUG='" + *debug + "' " : "env -u CHENGLAN_DEBUG ";
    command += std::string("'") + FETCH_PROBE + "' " + (bytes ? "--bytes '" : "'") + url +
               "' 2>&1 >/dev/null";
    std::unique_ptr<std::FILE, PipeClose> pipe(::popen(command.c_str(), "r"));
    if (!pipe) return "popen failed";
    std::string output;
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        output.append(buffer.data(), read);
    }
    return output;
}

std::string pattern_escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

class TransferReportTest : public ::testing::Test {
  protected:
    void SetUp() override { site.start(); }

    test_site::TestSite site{[](const Request& request) {
        Reply reply = test_site::page("0123456789");
        if (request.target == "/empty") return test_site::page("");
        if (request.target == "/missing") return test_site::page("gone", 404);
        if (request.target == "/hang-up") reply.fault = Fault::close_before_reply;
        if (request.target == "/loop") return test_site::redirect("/loop");
        if (request.target == "/away") return test_site::redirect(unresolvable);
        if (request.target == "/cut") {
            reply.fault = Fault::close_mid_body;
            reply.fault_after = 4;
        }
        return reply;
    }};
};

// The address stands in the line as it was asked for: no port or letter case
// of libcurl's own, the fragment kept.
TEST_F(TransferReportTest, EachTransferNotAnsweredWholeWritesOneLineWhenAskedTo) {
    LoopbackSocket closed(false);
    ASSERT_NE(closed.port(), 0);
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
    const std::string site_authority = site.authority();
    struct Case {
        const char* name;
        std::string url;
        bool bytes;
        // How the transfer ended, why and the bytes read, as a pattern;
        // empty for no line at all.
        std::string ending;
    };
    const std::vector<Case> cases = {
        {"whole page", site.url("/page"), false, ""},
        {"empty page", site.url("/empty"), false, ""},
        {"error page", site.url("/missing"), false,
         R"(HTTP error: HTTP/1\.[01] 404 [^\n]+ \(\d+ bytes read\))"},
        {"error page, bytes", site.url("/missing"), true,
         R"(HTTP error: HTTP/1\.[01] 404 [^\n]+ \(\d+ bytes read\))"},
        {"refused", refused, false, R"(refused: .+ \(0 bytes read\))"},
        {"name not resolved", unresolvable + "x", false,
         R"(name not resolved: .+ \(0 bytes read\))"},
        {"redirect to a name that does not resolve", site.url("/away"), false,
         R"(nothing read: .+ \(\d+ bytes read\))"},
        {"hung up", site.url("/hang-up"), true, R"(nothing read: .+ \(0 bytes read\))"},
        {"as written", "HTTP://" + site_authority + "/hang-up#top", true,
         R"(nothing read: .+ \(0 bytes read\))"},
        {"redirect loop", site.url("/loop"), true, R"(nothing read: .+ \(\d+ bytes read\))"},
        {"cut mid-body", site.url("/cut"), false, R"(broken off: .+ \(\d+ bytes read\))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = probe_errors("1", c.url, c.bytes);
        if (c.ending.empty()) {
            EXPECT_EQ(errors, "");
            continue;
        }
        const std::regex line("chenglan: " + pattern_escaped(c.url) + ": " + c.ending + "\n");
        EXPECT_TRUE(std::regex_match(errors, line)) << errors;
    }
}

TEST_F(TransferReportTest, NothingIsWrittenUnlessTheVariableIsSetAndNotEmpty) {
    for (const auto& debug : {std::optional<std::string>(), std::optional<std::string>("")}) {
        EXPECT_EQ(probe_errors(debug, site.url("/cut")), "");
        EXPECT_EQ(probe_errors(debug, site.url("/hang-up"), true), "");
    }
}

TEST(TransferReport, ALineStaysOneLineWhateverTheAddressAndTheReasonHold) {
    EXPECT_EQ(transfer_report("http://a.example/x\r\ny", outcome_name(FetchOutcome::broken_off),
                              "reset\nby peer", 1),
              "chenglan: http://a.example/x%0D%0Ay: broken off: reset%0Aby peer (1 byte read)\n");
    EXPECT_EQ(past_limit_report("http://n.example/\n", std::chrono::milliseconds(2500)),
              "chenglan: http://n.example/%0A: past its limit: no whole answer within 2500 ms\n");
    EXPECT_EQ(unknown_charset_report("http://c.example/", "x\r\nlabel", "UTF-8"),
              "chenglan: http://c.example/: unknown charset: \"x%0D%0Alabel\", read as UTF-8\n");
}

// The manual pages' CHENGLAN_DEBUG paragraph is where a person looks the
// words up: each word a line can hold stands there, in both languages.
TEST(TransferReport, EveryWordALineCanHoldIsListedInTheManualPages) {
    using enum FetchOutcome;
    std::vector<std::string_view> words = {http_error_word, past_limit_word, unknown_charset_word};
    for (FetchOutcome outcome :
         {nothing_read, name_not_resolved, refused, broken_off, called_off}) {
        words.push_back(outcome_name(outcome));
    }
    for (const char* page : {"chenglan.1", "chenglan.zh_CN.1"}) {
        SCOPED_TRACE(page);
        std::ifstream file(std::string(MANUAL_PAGES_DIR) + "/" + page);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        const std::size_t start = text.find(".B CHENGLAN_DEBUG\n");
        ASSERT_NE(start, std::string::npos);
        const std::string paragraph = text.substr(start, text.find("\n.TP\n", start) - start);
        for (const std::string_view word : words) {
            EXPECT_NE(paragraph.find(word), std::string::npos) << word;
        }
    }
}

}  // namespace
