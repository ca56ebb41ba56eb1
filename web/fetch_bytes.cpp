// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/fetch_bytes.h"

#include <utility>

#include "text/text_ops.h"
#include "web/curl_transfer.h"
#include "web/url_parts.h"

namespace {

// The same agent text as always: the maker's server may tell the update
// check apart by it.
constexpr const char* update_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

}  // namespace

BytesPage fetch_bytes_page(const Text& url, const KeepGoing& keep_going) {
    if (url.empty()) return {};
    const int hash = find(url, "#");
    const Text written = hash == -1 ? url : left(url, hash - 1);
    const UrlParts address = split_url(written);
    if (address.malformed()) {
        TransferResult refused = refuse_malformed_address(written, address);
        return {.body = std::move(refused.body), .outcome = refused.outcome};
    }

    const auto settings = web_settings();
    CurlEasy easy = new_easy_handle();
    if (!easy) return {};

    TransferRequest request;
    request.url = transfer_url(address);
    request.shown_address = url.str();
    // What came over TLS must not be swapped for what anyone on the way can
    // write.
    request.secure_redirects_only = address.secure;
    request.http_1_0 = true;
    request.header_lines = {"Accept: */*"};
    request.agent = update_agent;
    set_credentials(request, address);
    request.keep_going = keep_going;
    TransferResult result = perform_transfer(easy.get(), request, *settings);
    return {.body = std::move(result.body),
            .outcome = result.outcome,
            .status = result.status,
            .content_type = Text(result.content_type)};
}
