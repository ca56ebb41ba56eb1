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
// the process-wide cookie store is used. The status is not looked at: an
// error page's body comes back like any other.
// Gives the body (at most the body limit of WebSettings), empty for an empty
// address or when nothing could be read, with the outcome beside it, so that
// a notice cut short is not read as a whole one.

// A body and how its transfer ended.
struct BytesPage {
    Bytes body;
    FetchOutcome outcome = FetchOutcome::nothing_read;
};

// `keep_going` can call the fetch off while it runs (keep_going.h).
[[nodiscard]] BytesPage fetch_bytes_page(const Text& url, const KeepGoing& keep_going = {});
