// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"
#include "web/fetch_outcome.h"
#include "web/keep_going.h"

// The update check's own plain GET: "HTTP/1.0", an agent text of its own and
// the one header line "Accept: */*". The fragment is never sent; a user name
// and password in the address are given to a server that asks for them;
// redirects are followed, but never from a secure address to a plain one, and
// the process-wide cookie store is used. An error page's body comes back like
// any other.
// Gives the body (at most the body limit of WebSettings), empty for an empty
// address or when nothing could be read, with the outcome and the status
// beside it, so that neither a notice cut short nor an error page is read as
// the notice.

// A body and how its transfer ended.
struct BytesPage {
    Bytes body;
    FetchOutcome outcome = FetchOutcome::nothing_read;
    // The last response's HTTP status; 0 when none came.
    long status = 0;
    // The last response's Content-Type value; empty when it had none.
    Text content_type{};
};

// `keep_going` can call the fetch off while it runs (keep_going.h).
[[nodiscard]] BytesPage fetch_bytes_page(const Text& url, const KeepGoing& keep_going = {});
