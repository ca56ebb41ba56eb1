// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "text/text.h"
#include "web/fetch_bytes.h"
#include "web/http_request.h"
#include "web/url_parts.h"

// For the workflows' own files only: the search library's public headers
// speak Text alone.

// Whether a fetched page can be used, and if not, the status that says why:
// none for a whole answer with a status that is not an HTTP error. The
// site's address is blamed when its own name did not resolve, the site when
// it refused the connection or the request, the network for anything else.
[[nodiscard]] std::optional<Text> failure_status(FetchOutcome outcome, long status);
[[nodiscard]] std::optional<Text> failure_status(const Page& page);
[[nodiscard]] std::optional<Text> failure_status(const BytesPage& page);

// The status for a whole address (an href resolved) that no request can be
// made to, naming what is wrong with it; none for one that can be fetched.
[[nodiscard]] std::optional<Text> address_status(const Text& address);
