// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "search/result_pages.h"
#include "text/text.h"
#include "web/http_request.h"

// For the workflows' own files only.
//
// The built-in site's pages, from the bytes that came to what the workflows
// use: each page read in its charset (page_text.h), percent-decoded as a
// whole, and its links read as HTML writes attributes and made whole against
// the address the page came from, wherever redirects led.

// The results on a result page, in page order: titles as a browser shows
// them, detail addresses whole.
[[nodiscard]] std::vector<ResultRow> finished_rows(const Page& page);

// The magnet link a detail page holds between its markers, as its href
// means it ("&amp;" read as "&"); empty when the markers hold nothing.
[[nodiscard]] Text magnet_on_page(const Page& page);
