// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"
#include "web/curl_handles.h"
#include "web/curl_session.h"
#include "web/fetch_outcome.h"
#include "web/keep_going.h"

// One HTTP exchange over a libcurl easy handle, told exactly what to send.
// The requests that callers compose (http_request, fetch_bytes_page) are turned
// into this; the result keeps what the transport did apart from what the
// server said.

enum class TransferMethod { get, post, head };

struct TransferRequest {
    // The address libcurl connects to: scheme, host, port and path.
    std::string url;
    // The address as the caller wrote it, for the CHENGLAN_DEBUG line (with
    // its password masked there); `url` when empty.
    std::string shown_address;
    TransferMethod method = TransferMethod::get;
    // Sent for post, and for head when not empty.
    Bytes body;
    bool http_1_0 = false;
    // Header lines without line ends, in order; each is sent as it stands,
    // but Authorization and Cookie lines only on the hops at the first
    // address's scheme, host and port.
    std::vector<std::string> header_lines;
    // Sent as User-Agent by libcurl unless a header line names one; empty
    // for none.
    std::string agent;
    bool use_cookie_store = true;
    bool follow_redirects = true;
    // Redirects may lead to "https" addresses only (else also to "http").
    bool secure_redirects_only = false;
    // "host:port" of an HTTP proxy for every hop; empty for the proxy
    // variables in the web settings (proxy_variables.h), applied to each
    // hop's own address, direct access without them.
    std::string proxy;
    // Handed to the server when it asks for them (never before), and only on
    // the hops at the first address's scheme, host and port: a redirect to
    // another place goes without them.
    std::string user;
    std::string password;
    // Only the body's bytes before its first zero byte are kept, as a text
    // wants them; the rest is still read, so that the outcome is the whole
    // transfer's. Cut as it comes in, the body needs no second pass. A page
    // in UTF-16, as its byte-order mark or else its Content-Type names it
    // (page_charset.h), is kept whole: its zero bytes are part of its text.
    bool body_up_to_nul = false;
    // Asked before the transfer starts and from its progress callback (see
    // keep_going.h); false calls it off.
    KeepGoing keep_going;
};

struct TransferResult {
    // libcurl's verdict: CURLE_OK when the exchange ran to its end.
    CURLcode error = CURLE_FAILED_INIT;
    // The final response's status; 0 when none came.
    long status = 0;
    // Every body byte received, up to the body limit (and up to the first
    // zero byte for body_up_to_nul, but in a page in UTF-16).
    Bytes body;
    // The status line and header lines of the final response as received,
    // each with its line end, without the empty line after them; empty when
    // no response came.
    std::string raw_headers;
    // The value of the final response's Content-Type header, as received;
    // empty when it had none. The body's charset may be named there.
    std::string content_type;
    // The body limit stopped the transfer.
    bool truncated = false;
    // What the transfer amounts to, from all of the above.
    FetchOutcome outcome = FetchOutcome::nothing_read;
    // Every byte that came in, the head and body of each response (redirects
    // included), also those past the body limit.
    std::size_t bytes_read = 0;
    // Where the last redirect followed led, resolved by libcurl against the
    // address it came from; empty when no redirect was followed.
    std::string redirected_to;
    // The address the final response came from, when every redirect on the
    // way said the move was for good (301 or 308); empty when none was
    // followed, or one was temporary.
    std::string moved_for_good_to;

    [[nodiscard]] bool transport_failed() const { return error != CURLE_OK; }
};

struct UrlParts;

// The address libcurl is given for an address read by split_url: scheme,
// host, port and path, the path escaped with spaces. No user information:
// credentials go by their own options, set only on the hops at this
// address's scheme, host and port.
[[nodiscard]] std::string transfer_url(const UrlParts& address);

// The user name and password of `address` as the server is to get them:
// percent-decoded, as curl reads them from an address.
void set_credentials(TransferRequest& request, const UrlParts& address);

// The end of a transfer never begun because the authority of `written` (as
// read into `address`) is malformed: nothing read, reported like any other
// failure. Guessing at the address would send the request where nobody meant.
[[nodiscard]] TransferResult refuse_malformed_address(const Text& written, const UrlParts& address);

// A fresh easy handle, null when libcurl cannot make one.
[[nodiscard]] CurlEasy new_easy_handle();

// Runs `request` on `easy` (fresh from new_easy_handle) under `settings`.
// A transfer that does not end answered, or is answered with an HTTP error
// status, is reported (see transfer_report.h).
[[nodiscard]] TransferResult perform_transfer(CURL* easy, const TransferRequest& request,
                                              const WebSettings& settings);
