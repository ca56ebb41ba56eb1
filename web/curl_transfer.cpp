// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/curl_transfer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

#include "text/page_charset.h"
#include "text/percent.h"
#include "text/text_ops.h"
#include "web/cookie_store.h"
#include "web/curl_perform.h"
#include "web/proxy_variables.h"
#include "web/request_escape.h"
#include "web/transfer_report.h"
#include "web/url_parts.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks share; lives on perform_transfer's stack for the
// length of the transfer. libcurl calls every callback on the thread that
// runs the transfer, so no lock is needed.
struct Exchange {
    CURL* easy = nullptr;
    TransferResult* result = nullptr;
    std::size_t body_limit = 0;
    std::chrono::milliseconds idle_timeout{0};
    // The header block of the current response has ended; header lines after
    // it (trailers) are not part of it.
    bool headers_done = false;
    // A HEAD that carries a body goes out as an upload, after which libcurl
    // would wait for a response body that a HEAD answer never has: the
    // transfer ends with the first header block that is not interim.
    bool end_after_headers = false;
    bool ended_after_headers = false;
    std::string_view upload;
    bool reserved = false;
    // Body bytes of the current response so far, kept or not.
    std::size_t body_received = 0;
    // The body is wanted up to its first zero byte, and that byte has come;
    // or the body is text in UTF-16, kept whole.
    bool body_up_to_nul = false;
    bool nul_seen = false;
    bool utf16_body = false;
    Clock::time_point last_activity = Clock::now();
    curl_off_t downloaded = 0;
    curl_off_t uploaded = 0;
    // libcurl's own words for a failure; empty when it had none.
    char error_buffer[CURL_ERROR_SIZE] = {};
    // Why a callback of ours ended the transfer, where libcurl only knows
    // that one did.
    std::string own_reason;
    // The request's own, which outlives the transfer.
    const KeepGoing* keep_going = nullptr;
    bool called_off = false;
    // Redirects followed, and the system's error number of the last failed
    // connection, as libcurl keeps it: together they tell which hop failed
    // and how. A request sent again with the credentials that its answer
    // (401, or 407 from a proxy) asked for stays on its hop.
    long redirects = 0;
    long os_errno = 0;
    // The proxy for the current hop, chosen for that hop's own address.
    ProxyChoice proxy;
    // A response on the way pointed elsewhere for the time being only.
    bool temporary_redirect = false;
};

// The status code of the status line that `block` starts with; 0 when there
// is none.
int status_code(std::string_view block) {
    const std::size_t space = block.find(' ');
    if (space == std::string_view::npos || block.size() < space + 4) return 0;
    int code = 0;
    for (char digit : block.substr(space + 1, 3)) {
        if (digit < '0' || digit > '9') return 0;
        code = code * 10 + (digit - '0');
    }
    return code;
}

// Only 301 and 308 say that the address has moved for good.
bool is_temporary_redirect(int status) {
    return status >= 300 && status < 400 && status != 301 && status != 308;
}

// A 1xx status line: another header block follows.
bool is_interim(std::string_view status_line) {
    const std::size_t space = status_line.find(' ');
    return space != std::string_view::npos && status_line.substr(space + 1).starts_with('1');
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    exchange.last_activity = Clock::now();
    TransferResult& result = *exchange.result;
    result.bytes_read += length;
    // Interim, redirect and final responses each begin with a status line;
    // only the last block and its body belong to the result.
    if (line.starts_with("HTTP/") && (exchange.headers_done || result.raw_headers.empty())) {
        result.raw_headers.clear();
        result.body.clear();
        exchange.headers_done = false;
        exchange.reserved = false;
        exchange.body_received = 0;
        exchange.nul_seen = false;
        exchange.utf16_body = false;
        if (is_temporary_redirect(status_code(line))) exchange.temporary_redirect = true;
    }
    if (exchange.headers_done) return length;
    if (line == "\r\n" || line == "\n") {
        exchange.headers_done = true;
        if (exchange.end_after_headers && !is_interim(result.raw_headers)) {
            exchange.ended_after_headers = true;
            return 0;  // less than given: libcurl ends the transfer
        }
    } else {
        result.raw_headers.append(line);
    }
    return length;
}

// The value of the Content-Type line among the header lines of `block`;
// empty when there is none.
Text content_type_in(const std::string& block) {
    const Text name = "Content-Type:";
    for (const Text& line : split(Text(block), "\r\n")) {
        if (starts_with_ignoring_case(line, name)) {
            return trim(middle(line, static_cast<int>(name.size()) + 1));
        }
    }
    return {};
}

// Appends what of `bytes` the result keeps. A text body is cut at its first
// zero byte here, while the bytes are still in the cache; but in UTF-16 zero
// bytes belong to the characters. Whether the page is in UTF-16 is asked
// once, at that first zero byte, in the order page_charset.h follows: a
// byte-order mark among the bytes before it (a mark holds no zero byte), else
// the header.
void keep_body_bytes(Exchange& exchange, std::string_view bytes) {
    if (exchange.nul_seen) return;
    Bytes& body = exchange.result->body;
    if (exchange.body_up_to_nul && !exchange.utf16_body) {
        if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
            body.append(bytes.data(), nul);
            bytes.remove_prefix(nul);
            exchange.utf16_body = is_utf16(find_page_charset(
                content_type_in(exchange.result->raw_headers).view(), body.view()));
            if (!exchange.utf16_body) {
                exchange.nul_seen = true;
                return;
            }
        }
    }
    body.append(bytes.data(), bytes.size());
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t length = size * count;
    exchange.last_activity = Clock::now();
    exchange.result->bytes_read += length;
    Bytes& body = exchange.result->body;
    if (!exchange.reserved) {
        // One allocation for a body of announced size, instead of a string
        // that doubles its way up through every page of a large body.
        exchange.reserved = true;
        curl_off_t announced = -1;
        if (curl_easy_getinfo(exchange.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
                CURLE_OK &&
            announced > 0) {
            body.storage().reserve(
                std::min(static_cast<std::size_t>(announced), exchange.body_limit));
        }
    }
    const std::size_t room =
        exchange.body_limit - std::min(exchange.body_limit, exchange.body_received);
    const std::size_t taken = std::min(length, room);
    exchange.body_received += taken;
    keep_body_bytes(exchange, std::string_view(data, taken));
    if (length > room) {
        exchange.result->truncated = true;
        exchange.own_reason =
            "body cut at the limit of " + std::to_string(exchange.body_limit) + " bytes";
        return 0;  // less than given: libcurl ends the transfer
    }
    return length;
}

std::size_t on_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t length = std::min(size * count, exchange.upload.size());
    std::copy_n(exchange.upload.data(), length, buffer);
    exchange.upload.remove_prefix(length);
    return length;
}

// Whether the caller still wants the transfer. Asked on the thread that runs
// the transfer: the caller's predicate must be safe there (keep_going.h).
bool still_wanted(const KeepGoing& keep_going) { return !keep_going || keep_going(); }

int on_progress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& exchange = *static_cast<Exchange*>(user);
    if (!still_wanted(*exchange.keep_going)) {
        exchange.called_off = true;
        exchange.own_reason = "called off by its caller";
        return 1;  // libcurl ends the transfer
    }
    const auto now = Clock::now();
    if (downloaded != exchange.downloaded || uploaded != exchange.uploaded) {
        exchange.downloaded = downloaded;
        exchange.uploaded = uploaded;
        exchange.last_activity = now;
    }
    if (now - exchange.last_activity <= exchange.idle_timeout) return 0;
    exchange.own_reason = "no byte for " + std::to_string(exchange.idle_timeout.count()) + " ms";
    return 1;  // libcurl ends the transfer
}

// The failure of a first hop that is the requested address's own fault:
// its name does not resolve, or a direct connection to it is refused.
// Anything else, and any failure after a redirect, is nothing_read.
FetchOutcome first_hop_outcome(CURLcode error, const Exchange& exchange) {
    if (exchange.redirects != 0) return FetchOutcome::nothing_read;
    if (error == CURLE_COULDNT_RESOLVE_HOST) return FetchOutcome::name_not_resolved;
    // Through a proxy, a refused connection may be the proxy's.
    if (error == CURLE_COULDNT_CONNECT && exchange.os_errno == ECONNREFUSED &&
        exchange.proxy.proxy.empty()) {
        return FetchOutcome::refused;
    }
    return FetchOutcome::nothing_read;
}

FetchOutcome outcome_of(const TransferResult& result, const Exchange& exchange, bool following) {
    if (exchange.called_off) return FetchOutcome::called_off;
    if (result.truncated) return FetchOutcome::broken_off;
    if (result.error == CURLE_OK) return FetchOutcome::answered;
    if (const FetchOutcome first = first_hop_outcome(result.error, exchange);
        first != FetchOutcome::nothing_read) {
        return first;
    }
    if (result.raw_headers.empty()) return FetchOutcome::nothing_read;
    // The last response was a whole redirect that was not followed to an
    // answer (refused, a loop, or its target never answered): it only points
    // at the page asked for, and nothing of that page was read.
    const int status = status_code(result.raw_headers);
    if (following && exchange.headers_done && status >= 300 && status < 400) {
        return FetchOutcome::nothing_read;
    }
    return FetchOutcome::broken_off;
}

std::string failure_reason(const Exchange& exchange, CURLcode error) {
    const std::string transport =
        exchange.error_buffer[0] != '\0' ? exchange.error_buffer : curl_easy_strerror(error);
    return exchange.own_reason.empty() ? transport : exchange.own_reason + "; " + transport;
}

// The first line of a header block, without its line end.
std::string_view status_line(std::string_view block) {
    return block.substr(0, block.find_first_of("\r\n"));
}

// The debug line for a transfer that got no whole answer, or one that
// refuses the request: the address as its caller wrote it.
void report_end(const TransferRequest& request, const TransferResult& result,
                const Exchange& exchange) {
    const std::string& address =
        request.shown_address.empty() ? request.url : request.shown_address;
    if (result.outcome != FetchOutcome::answered) {
        report_transfer(address, outcome_name(result.outcome),
                        failure_reason(exchange, result.error), result.bytes_read);
    } else if (is_error_status(result.status)) {
        report_transfer(address, http_error_word, status_line(result.raw_headers),
                        result.bytes_read);
    }
}

// The caller's own proxy serves every hop, whatever no_proxy says; without
// one, the proxy variables decide for the hop's own address, as curl reads
// them.
ProxyChoice chosen_proxy(const TransferRequest& request, const WebSettings& settings,
                         std::string_view hop_url) {
    if (!request.proxy.empty()) return {.proxy = request.proxy, .no_proxy = {}};
    return proxy_for(settings.proxies, hop_url);
}

// Whether `hop_url` is at the first address's scheme, host and port: the
// only place credentials go, as libcurl keeps them when it follows.
bool at_first_origin(const TransferRequest& request, std::string_view hop_url) {
    const UrlParts first = split_url(Text(request.url), AddressCode::utf8);
    const UrlParts hop = split_url(Text(hop_url), AddressCode::utf8);
    return !hop.malformed() && hop.secure == first.secure && hop.host == first.host &&
           hop.port == first.port;
}

}  // namespace

std::string transfer_url(const UrlParts& address) {
    return (address.secure ? "https://" : "http://") + address.host.str() + ":" +
           std::to_string(address.port) + escape_request_bytes(address.path.view(), true);
}

void set_credentials(TransferRequest& request, const UrlParts& address) {
    request.user = url_decode(address.user).str();
    request.password = url_decode(address.password).str();
}

TransferResult refuse_malformed_address(const Text& written, const UrlParts& address) {
    report_transfer(written.view(), outcome_name(FetchOutcome::nothing_read),
                    "malformed address: " + std::string(fault_reason(address.fault)), 0);
    return {};
}

CurlEasy new_easy_handle() {
    static_cast<void>(web_settings());  // libcurl's global initialisation first
    return CurlEasy(curl_easy_init());
}

namespace {

// Sets options one after another until one is refused; `error` then says
// which failure stopped them.
struct OptionSetter {
    CURL* easy = nullptr;
    CURLcode error = CURLE_OK;

    template <typename Value>
    void operator()(CURLoption option, Value value) {
        if (error == CURLE_OK) error = curl_easy_setopt(easy, option, value);
    }
};

// libcurl keeps pointers to the lists, so they live until the transfer ends.
struct HeaderLists {
    // For the hops at the first address's scheme, host and port.
    CurlList server;
    // For the hops elsewhere: the same without the site's own secrets.
    CurlList elsewhere;
    CurlList proxy;
};

// A caller's header line that carries the first site's credentials or
// cookies: sent to that site alone, as libcurl sends such lines when it
// follows a redirect itself.
bool for_first_origin_only(const std::string& line) {
    return starts_with_ignoring_case(Text(line), Text("Authorization:")) ||
           starts_with_ignoring_case(Text(line), Text("Cookie:"));
}

// False when libcurl could not allocate a line.
bool build_header_lists(const TransferRequest& request, HeaderLists& lists) {
    bool listed = true;
    for (const std::string& line : request.header_lines) {
        listed = listed && append_line(lists.server, line.c_str());
        if (!for_first_origin_only(line)) {
            listed = listed && append_line(lists.elsewhere, line.c_str());
        }
    }
    // A header named without a value keeps libcurl from adding its own.
    for (const char* suppressed : {"Accept:", "Expect:", "Content-Type:"}) {
        listed = listed && append_line(lists.server, suppressed) &&
                 append_line(lists.elsewhere, suppressed);
    }
    return listed && append_line(lists.proxy, "Proxy-Connection:");
}

// libcurl opens its sockets without close-on-exec; a program that another
// thread of the program starts meanwhile (a link handler) would keep them.
// Made with the flag, they are never open in a started program.
curl_socket_t open_closed_on_exec(void*, curlsocktype, curl_sockaddr* address) {
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// The callbacks that fill the result, and where libcurl writes its own words
// for a failure.
void prepare_callbacks(OptionSetter& set, Exchange& exchange) {
    set(CURLOPT_ERRORBUFFER, exchange.error_buffer);
    set(CURLOPT_HEADERFUNCTION, on_header);
    set(CURLOPT_HEADERDATA, &exchange);
    set(CURLOPT_WRITEFUNCTION, on_body);
    set(CURLOPT_WRITEDATA, &exchange);
    set(CURLOPT_OPENSOCKETFUNCTION, open_closed_on_exec);
}

// The time-outs; the idle limit is ours, checked from the progress callback.
void prepare_limits(OptionSetter& set, const WebSettings& settings, Exchange& exchange) {
    // Transfers run on several threads at once, where libcurl's time-outs by
    // signal (and its handler for them) are not safe.
    set(CURLOPT_NOSIGNAL, 1L);
    // A transfer called off while its host's name is looked up lets the
    // lookup's thread go instead of waiting for it: a name server that never
    // answers would otherwise hold the worker, and the close, for as long as
    // the system's resolver tries.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.transfer_timeout.count()));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, on_progress);
    set(CURLOPT_XFERINFODATA, &exchange);
}

void prepare_tls(OptionSetter& set, const WebSettings& settings) {
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.trusted_certificates.empty()) return;
    // libcurl copies the blob's description; the certificates themselves
    // stay in `settings`, which outlives the transfer.
    curl_blob trusted{const_cast<char*>(settings.trusted_certificates.data()),
                      settings.trusted_certificates.size(), CURL_BLOB_NOCOPY};
    set(CURLOPT_CAINFO_BLOB, &trusted);
}

// How the request is written on the wire. Redirects are followed here, hop
// by hop (run_hops), not by libcurl: libcurl would keep the first hop's proxy
// for every hop, whatever its scheme and host.
void prepare_wire(OptionSetter& set, const TransferRequest& request) {
    set(CURLOPT_HTTP_VERSION,
        request.http_1_0 ? long{CURL_HTTP_VERSION_1_0} : long{CURL_HTTP_VERSION_1_1});
    set(CURLOPT_PATH_AS_IS, 1L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
}

void prepare_headers(OptionSetter& set, const TransferRequest& request, const HeaderLists& lists) {
    // Separate lists: the tunnel request to a proxy carries none of the
    // server's header lines (cookies among them).
    set(CURLOPT_HEADEROPT, long{CURLHEADER_SEPARATE});
    set(CURLOPT_PROXYHEADER, lists.proxy.get());
    if (!request.agent.empty()) set(CURLOPT_USERAGENT, request.agent.c_str());
}

// Both always set, the empty proxy as well: left unset, libcurl would read
// the environment itself, on this thread.
void prepare_proxy(OptionSetter& set, const ProxyChoice& proxy) {
    set(CURLOPT_PROXY, proxy.proxy.c_str());
    set(CURLOPT_NOPROXY, proxy.no_proxy.c_str());
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

void prepare_cookies(OptionSetter& set, const TransferRequest& request) {
    // Every transfer joins the share for its name lookups; only those that use
    // the cookie store switch on the cookie engine ("": in memory, no file),
    // without which libcurl neither sends nor keeps the shared cookies.
    if (CURLSH* store = cookie_store(); store != nullptr) set(CURLOPT_SHARE, store);
    if (request.use_cookie_store) set(CURLOPT_COOKIEFILE, "");
}

void prepare_credentials(OptionSetter& set, const TransferRequest& request, bool sent) {
    if (request.user.empty() && request.password.empty()) return;
    if (!sent) {
        set(CURLOPT_USERNAME, static_cast<const char*>(nullptr));
        set(CURLOPT_PASSWORD, static_cast<const char*>(nullptr));
        return;
    }
    set(CURLOPT_USERNAME, request.user.c_str());
    set(CURLOPT_PASSWORD, request.password.c_str());
    // More than one method: libcurl asks the server first and answers its
    // challenge, so the first request carries no credentials.
    set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
}

void prepare_method(OptionSetter& set, const TransferRequest& request, Exchange& exchange) {
    switch (request.method) {
        case TransferMethod::get:
            set(CURLOPT_HTTPGET, 1L);
            break;
        case TransferMethod::post:
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            set(CURLOPT_POSTFIELDS, request.body.data());
            break;
        case TransferMethod::head:
            if (request.body.empty()) {
                set(CURLOPT_NOBODY, 1L);
                break;
            }
            exchange.end_after_headers = true;
            exchange.upload = request.body.view();
            set(CURLOPT_UPLOAD, 1L);
            set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            set(CURLOPT_READFUNCTION, on_upload);
            set(CURLOPT_READDATA, &exchange);
            set(CURLOPT_CUSTOMREQUEST, "HEAD");
            break;
    }
}

// What changes from hop to hop: the address, the schemes it may have, the
// proxy that its own scheme and host call for, and whether the credentials
// and the lines that carry the site's secrets go along.
void prepare_hop(OptionSetter& set, const TransferRequest& request, const WebSettings& settings,
                 const HeaderLists& lists, const std::string& hop_url, Exchange& exchange) {
    const bool first = exchange.redirects == 0;
    const bool at_first = first || at_first_origin(request, hop_url);
    set(CURLOPT_URL, hop_url.c_str());
    set(CURLOPT_PROTOCOLS_STR, first || !request.secure_redirects_only ? "http,https" : "https");
    set(CURLOPT_HTTPHEADER, at_first ? lists.server.get() : lists.elsewhere.get());
    exchange.proxy = chosen_proxy(request, settings, hop_url);
    prepare_proxy(set, exchange.proxy);
    prepare_credentials(set, request, at_first);
}

// Every option `request` needs, up to the first that libcurl refuses.
CURLcode prepare_transfer(CURL* easy, const TransferRequest& request, const WebSettings& settings,
                          const HeaderLists& lists, Exchange& exchange) {
    OptionSetter set{easy};
    prepare_callbacks(set, exchange);
    prepare_limits(set, settings, exchange);
    prepare_tls(set, settings);
    prepare_wire(set, request);
    prepare_headers(set, request, lists);
    prepare_cookies(set, request);
    prepare_method(set, request, exchange);
    prepare_hop(set, request, settings, lists, request.url, exchange);
    return set.error;
}

// libcurl's run of the prepared transfer; its verdict, with the end that a
// HEAD upload's header callback forces taken as a whole answer.
CURLcode run_prepared(CURL* easy, Exchange& exchange) {
    CURLcode error = perform_in_short_waits(easy, [&exchange] {
        if (still_wanted(*exchange.keep_going)) return true;
        exchange.called_off = true;
        exchange.own_reason = "called off by its caller";
        return false;
    });
    if (exchange.ended_after_headers && error == CURLE_WRITE_ERROR) error = CURLE_OK;
    // A hop that got no response leaves the status (and the type) of the
    // last response that came, whose header lines stay in the result too.
    long status = 0;
    if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status != 0)
        exchange.result->status = status;
    const char* content_type = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &content_type) == CURLE_OK &&
        content_type != nullptr) {
        exchange.result->content_type = content_type;
    }
    static_cast<void>(curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &exchange.os_errno));
    return error;
}

// The address the hop just run redirects to, when it is to be followed;
// empty when the transfer ends with it.
std::string redirect_target(CURL* easy, const TransferRequest& request) {
    // A redirected HEAD upload would wait on the redirect's absent body.
    const bool head_upload = request.method == TransferMethod::head && !request.body.empty();
    const char* location = nullptr;
    if (!request.follow_redirects || head_upload ||
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr) {
        return {};
    }
    return location;
}

// A POST redirected by 301, 302 or 303 goes on as a GET, as libcurl (and
// every browser) has it; 307 and 308 keep the POST and its body.
bool post_turns_get(long status) { return status == 301 || status == 302 || status == 303; }

// Runs the prepared transfer and follows its redirects on the same handle,
// each hop prepared for its own address; the thread's connection cache keeps
// a connection to a host that a redirect returns to (curl_perform.cpp).
CURLcode run_hops(CURL* easy, const TransferRequest& request, const WebSettings& settings,
                  const HeaderLists& lists, Exchange& exchange) {
    bool posting = request.method == TransferMethod::post;
    for (;;) {
        const CURLcode error = run_prepared(easy, exchange);
        if (error != CURLE_OK) return error;
        const std::string next = redirect_target(easy, request);
        if (next.empty()) return CURLE_OK;
        if (settings.max_redirects >= 0 && exchange.redirects >= settings.max_redirects) {
            exchange.own_reason =
                "more than " + std::to_string(settings.max_redirects) + " redirects";
            return CURLE_TOO_MANY_REDIRECTS;
        }
        ++exchange.redirects;
        TransferResult& result = *exchange.result;
        // The redirect's own body is not the page's.
        result.body.clear();
        result.redirected_to = next;
        OptionSetter set{easy};
        if (posting && post_turns_get(result.status)) {
            posting = false;
            set(CURLOPT_HTTPGET, 1L);
        }
        prepare_hop(set, request, settings, lists, next, exchange);
        if (set.error != CURLE_OK) return set.error;
    }
}

// The error buffer lives in the exchange, on the stack of one transfer; the
// handle may outlive it, so libcurl is told to forget it on every path.
class ErrorBufferRelease {
  public:
    explicit ErrorBufferRelease(CURL* easy) : easy_(easy) {}
    ErrorBufferRelease(const ErrorBufferRelease&) = delete;
    ErrorBufferRelease& operator=(const ErrorBufferRelease&) = delete;
    ~ErrorBufferRelease() {
        static_cast<void>(curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, nullptr));
    }

  private:
    CURL* easy_;
};

// The exchange itself: the options for `request`, then libcurl's run of it.
// Gives libcurl's verdict; the callbacks fill the result through `exchange`.
CURLcode run_exchange(CURL* easy, const TransferRequest& request, const WebSettings& settings,
                      Exchange& exchange) {
    if (easy == nullptr) return CURLE_FAILED_INIT;
    HeaderLists lists;
    if (!build_header_lists(request, lists)) return CURLE_OUT_OF_MEMORY;
    const ErrorBufferRelease release(easy);
    const CURLcode refused = prepare_transfer(easy, request, settings, lists, exchange);
    return refused != CURLE_OK ? refused : run_hops(easy, request, settings, lists, exchange);
}

}  // namespace

TransferResult perform_transfer(CURL* easy, const TransferRequest& request,
                                const WebSettings& settings) {
    TransferResult result;
    Exchange exchange;
    exchange.easy = easy;
    exchange.result = &result;
    exchange.body_limit = settings.body_limit;
    exchange.idle_timeout = settings.idle_timeout;
    exchange.body_up_to_nul = request.body_up_to_nul;
    exchange.keep_going = &request.keep_going;
    if (still_wanted(request.keep_going)) {
        result.error = run_exchange(easy, request, settings, exchange);
        if (!exchange.temporary_redirect) result.moved_for_good_to = result.redirected_to;
    } else {
        // Not wanted before it began: no request goes out at all.
        exchange.called_off = true;
        exchange.own_reason = "called off before it began";
        result.error = CURLE_ABORTED_BY_CALLBACK;
    }
    result.outcome = outcome_of(result, exchange, request.follow_redirects);
    report_end(request, result, exchange);
    return result;
}
