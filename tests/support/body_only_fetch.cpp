// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "body_only_fetch.h"

#include "web/fetch_bytes.h"
#include "web/http_request.h"

// Only the body of the page outcome is kept; its status and any failure of the transfer are
// dropped.
Text fetch_text(const Text& url) { return Text(fetch_page(url).body); }

Bytes fetch_bytes(const Text& url) { return fetch_bytes_page(url).body; }
