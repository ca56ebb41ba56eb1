// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "text/text.h"
#include "web/fetch_outcome.h"
#include "web/keep_going.h"

// One complete HTTP/1.1 exchange. The request carries the caller's header
// lines followed by the default lines that are missing (Accept, Referer,
// Accept-Language, Content-Type) and a Cookie line for a non-empty
// `cookies`; libcurl adds Host and User-Agent and nothing else. The Referer
// is the address without its "user:password@". A user name and password in
// the address are given to its host when it asks for them, never to a host
// that a redirect leads to.
//
// `method`: 0 GET, 1 POST, 2 HEAD, anything else GET. POST and HEAD send
// `post_bytes`, filled from `post_text` when empty.
// `cookies`: nullptr uses the process-wide cookie store; a text (even an
// empty one) bypasses it and, after the response, has the received cookies
// merged in.
// `headers`: in: extra lines separated by "\r\n"; out: the header text sent.
// `received_headers`: the final response's status and header lines, with
// "Set-Cookie" written in that letter case; empty when no response came.
// `proxy`: "host:port" of an HTTP proxy, for every host; empty for the
// platform's own access: the standard proxy variables as libcurl reads them
// (http_proxy, https_proxy or HTTPS_PROXY, ALL_PROXY, NO_PROXY; not
// HTTP_PROXY), and direct access when none is set.
//
// Gives the body (at most the body limit of WebSettings), also for error
// statuses; empty when nothing could be read. Never throws, never reports.
// Safe to call from any number of threads at once; blocks until the
// exchange ends or a time-out of WebSettings ends it.
[[nodiscard]] Bytes http_request(const Text& url, int method = 0, const Text& post_text = {},
                                 Text* cookies = nullptr, Text* received_cookies = nullptr,
                                 Text* headers = nullptr, Text* received_headers = nullptr,
                                 bool no_redirect = false, Bytes* post_bytes = nullptr,
                                 const Text& proxy = {});

// A page and how its transfer ended.
struct Page {
    // Its bytes up to the first zero byte; all of them for a page in UTF-16
    // (as its byte-order mark, else its Content-Type, names it: the order of
    // page_charset.h), whose characters hold zero bytes.
    Bytes body;
    FetchOutcome outcome = FetchOutcome::nothing_read;
    // The last response's HTTP status; 0 when none came.
    long status = 0;
    // The last response's Content-Type value; empty when it had none.
    Text content_type{};
    // The address the body came from: where the last redirect led, else
    // the address asked for. Relative hrefs on the page are relative to it.
    // While the redirects stay on the site asked for (scheme, host and port),
    // it keeps that address's user name and password, which every hop
    // there is given too.
    Text address{};
    // The address the page was read from when every redirect on the way was
    // permanent (301 or 308): where the address asked for has moved for
    // good. Empty when no redirect was followed, or one was temporary.
    Text moved_for_good_to{};
};

// A GET with every default: the body up to its first zero byte (a page in
// UTF-16 whole), with the outcome and the status beside it, so that an empty page that was answered
// is not taken for one never read, nor an error page for the page asked for.
// `keep_going` can call the fetch off while it runs (keep_going.h).
[[nodiscard]] Page fetch_page(const Text& url, const KeepGoing& keep_going = {});

// A page asked for as a site's own description of it says.
struct PageAsk {
    Text url;
    // POST with `form` as its body; else GET.
    bool post = false;
    Bytes form{};
    // "Name: value", sent in this order; each outranks the default line of
    // its name (a Referer of the caller's, say).
    std::vector<Text> header_lines{};
    // The body whole, zero bytes included (a file, not a page's text).
    bool whole_body = false;
};

// fetch_page for `ask`. `received_headers`, when given, gets the final
// response's status and header lines.
[[nodiscard]] Page fetch_page(const PageAsk& ask, const KeepGoing& keep_going,
                              Text* received_headers = nullptr);

// What follows the first ":" of a header line, without the spaces at its
// ends; empty when there is no ":".
[[nodiscard]] Text header_value(const Text& text);
