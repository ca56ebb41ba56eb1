// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"
#include "web/fetch_bytes.h"
#include "web/http_request.h"

// For the workflows' own files only: the search library's public headers
// speak Text alone.

// Pages are read in the charset they name (page_charset.h); a label unknown
// here is passed over, with a CHENGLAN_DEBUG line naming `address`.

// A result or detail page's text as the workflows search it: read in its
// charset, then percent-decoded as a whole and written in GBK. A page in
// UTF-8 is read exactly as it always was.
[[nodiscard]] Text searched_page_text(const Text& address, const Page& page);

// The notice page's text in GBK, read in its charset; it ends at the first
// zero byte.
[[nodiscard]] Text notice_page_text(const Text& address, const BytesPage& page);
