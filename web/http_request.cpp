// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/http_request.h"

#include <string>
#include <string_view>
#include <vector>

#include "text/text_ops.h"
#include "web/cookies.h"
#include "web/curl_transfer.h"
#include "web/request_escape.h"
#include "web/url_parts.h"

namespace {

constexpr const char* default_agent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The value of the first line named User-Agent (any letter case), else the
// default. Only that line is read, so the agent text never holds a line break.
Text agent_text(const Text& headers) {
    for (const Text& line : split(headers, "\r\n")) {
        const int colon = find(line, ":");
        if (colon > 1 && equal_ignoring_case(left(line, colon - 1), "user-agent")) {
            return header_value(line);
        }
    }
    return default_agent;
}

// The caller's lines first, unchanged, then each default line whose name
// (with its colon, letter case significant) occurs nowhere yet.
Text compose_headers(Text headers, const Text& url, const Text* cookies) {
    if (headers.empty()) {
        headers = "Accept: */*";
    } else if (find(headers, "Accept:") == -1) {
        headers += "\r\nAccept: */*";
    }
    // A line break in the address must not start header lines of its own;
    // a password in it is for its own site's asking, never for a header that
    // anyone on the way may keep.
    if (find(headers, "Referer:") == -1) {
        headers += Text("\r\nReferer: ") +
                   Text(escape_request_bytes(without_user_info(url).view(), false));
    }
    if (find(headers, "Accept-Language:") == -1) headers += "\r\nAccept-Language: zh-cn";
    if (find(headers, "Content-Type:") == -1) {
        headers += "\r\nContent-Type: application/x-www-form-urlencoded";
    }
    if (cookies != nullptr && !cookies->empty()) headers += Text("\r\nCookie: ") + *cookies;
    return headers;
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The header text as libcurl's list wants it. libcurl sends no line without
// a name and a colon (nor would a server read one), and takes "Name:" with
// nothing after it as "leave out my own Name header"; "Name;" is how it is
// told to send the line with an empty value.
std::vector<std::string> transfer_header_lines(const Text& headers) {
    std::vector<std::string> lines;
    for (const Text& line : split(headers, "\r\n")) {
        const std::string_view text = line.view();
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        if (is_blank(text.substr(colon + 1))) {
            lines.emplace_back(std::string(text.substr(0, colon)) + ";");
        } else {
            lines.emplace_back(text);
        }
    }
    return lines;
}

TransferMethod transfer_method(int method) {
    switch (method) {
        case 1:
            return TransferMethod::post;
        case 2:
            return TransferMethod::head;
        default:
            return TransferMethod::get;
    }
}

// http_request's arguments by name: its signature is fixed, so it only fills
// these in. The pointers are the caller's in/out variables, null when left
// out.
struct RequestArguments {
    Text url{};
    int method = 0;
    Text post_text{};
    Text* cookies = nullptr;
    Text* received_cookies = nullptr;
    Text* headers = nullptr;
    Text* received_headers = nullptr;
    bool no_redirect = false;
    Bytes* post_bytes = nullptr;
    Text proxy{};
    // Only the body's text is wanted: its bytes before the first zero byte.
    bool body_up_to_nul = false;
    KeepGoing keep_going{};
};

// What POST and HEAD send: the caller's bytes, filled from the text when
// empty (the caller sees them filled).
Bytes request_body(const RequestArguments& call) {
    Bytes own_body;
    Bytes& body = call.post_bytes != nullptr ? *call.post_bytes : own_body;
    if (body.empty()) body = call.post_text.to_bytes();
    return body;
}

// The exchange to run for `call`: `caller_headers` as given, `composed` with
// the default lines added.
TransferRequest transfer_request(const RequestArguments& call, const UrlParts& address,
                                 const Text& caller_headers, const Text& composed) {
    TransferRequest request;
    request.url = transfer_url(address);
    request.shown_address = call.url.str();
    request.method = transfer_method(call.method);
    if (request.method != TransferMethod::get) request.body = request_body(call);
    request.header_lines = transfer_header_lines(composed);
    request.agent = agent_text(caller_headers).str();
    request.use_cookie_store = call.cookies == nullptr;
    request.follow_redirects = !call.no_redirect;
    // A secure request may be redirected to secure addresses only.
    request.secure_redirects_only = address.secure;
    request.proxy = call.proxy.str();
    set_credentials(request, address);
    request.body_up_to_nul = call.body_up_to_nul;
    request.keep_going = call.keep_going;
    return request;
}

// The final response's header lines and cookies, into the variables the
// caller gave for them.
void hand_back_response(const RequestArguments& call, std::string raw_headers) {
    const Text response_headers =
        replace_all(Text(std::move(raw_headers)), "Set-Cookie", "Set-Cookie", true);
    Text collected = collect_cookies(response_headers);
    if (call.cookies != nullptr) static_cast<void>(merge_cookies(*call.cookies, collected));
    if (call.received_headers != nullptr) *call.received_headers = response_headers;
    if (call.received_cookies != nullptr) *call.received_cookies = collected;
}

// http_request with the whole result of its transfer.
TransferResult run_request(const RequestArguments& call) {
    const UrlParts address = split_url(call.url);
    if (address.malformed()) return refuse_malformed_address(call.url, address);
    const auto settings = web_settings();
    CurlEasy easy = new_easy_handle();
    if (!easy) return {};

    const Text caller_headers = call.headers != nullptr ? *call.headers : Text();
    const Text composed = compose_headers(caller_headers, call.url, call.cookies);
    if (call.headers != nullptr) *call.headers = composed;

    TransferResult result = perform_transfer(
        easy.get(), transfer_request(call, address, caller_headers, composed), *settings);
    easy.reset();
    hand_back_response(call, std::move(result.raw_headers));
    return result;
}

}  // namespace

Bytes http_request(const Text& url, int method, const Text& post_text, Text* cookies,
                   Text* received_cookies, Text* headers, Text* received_headers, bool no_redirect,
                   Bytes* post_bytes, const Text& proxy) {
    return run_request({.url = url,
                        .method = method,
                        .post_text = post_text,
                        .cookies = cookies,
                        .received_cookies = received_cookies,
                        .headers = headers,
                        .received_headers = received_headers,
                        .no_redirect = no_redirect,
                        .post_bytes = post_bytes,
                        .proxy = proxy})
        .body;
}

namespace {

// Where the redirects from `asked` led (libcurl's address, without user
// information), with the user name and password of `asked` while it is the
// same site: scheme, host and port. libcurl sends the credentials there, and
// the page's relative hrefs, read against this address, then reach that site
// with them too.
Text reached_address(const Text& asked, std::string reached) {
    const UrlParts from = split_url(asked);
    if (from.user.empty() && from.password.empty()) return Text(std::move(reached));
    const UrlParts to = split_url(Text(reached));
    // After a relative redirect libcurl's address keeps them already.
    if (to.malformed() || to.scheme.empty() || !to.user.empty() || to.secure != from.secure ||
        to.host != from.host || to.port != from.port) {
        return Text(std::move(reached));
    }
    std::string user_info = from.user.str();
    if (!from.password.empty()) {
        user_info += ':';
        user_info += from.password.str();
    }
    user_info += '@';
    reached.insert(cut_web_address(reached, AddressCode::gbk).authority_at, user_info);
    return Text(std::move(reached));
}

// The page `result` gave for `url`.
Page page_of(const Text& url, TransferResult result) {
    Text address =
        result.redirected_to.empty() ? url : reached_address(url, std::move(result.redirected_to));
    return {.body = std::move(result.body),
            .outcome = result.outcome,
            .status = result.status,
            .content_type = Text(result.content_type),
            .address = std::move(address),
            .moved_for_good_to = Text(result.moved_for_good_to)};
}

}  // namespace

Page fetch_page(const Text& url, const KeepGoing& keep_going) {
    return page_of(url,
                   run_request({.url = url, .body_up_to_nul = true, .keep_going = keep_going}));
}

Page fetch_page(const PageAsk& ask, const KeepGoing& keep_going, Text* received_headers) {
    Text headers;
    for (const Text& line : ask.header_lines) {
        if (!headers.empty()) headers += "\r\n";
        headers += line;
    }
    Bytes form = ask.form;
    Text answered;
    TransferResult result = run_request({.url = ask.url,
                                         .method = ask.post ? 1 : 0,
                                         .headers = &headers,
                                         .received_headers = &answered,
                                         .post_bytes = ask.post ? &form : nullptr,
                                         .body_up_to_nul = !ask.whole_body,
                                         .keep_going = keep_going});
    if (received_headers != nullptr) *received_headers = std::move(answered);
    return page_of(ask.url, std::move(result));
}

Text header_value(const Text& text) {
    const int colon = find(text, ":");
    if (colon == -1) return {};
    return trim(middle(text, colon + 1));
}
