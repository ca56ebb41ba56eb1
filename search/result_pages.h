// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "text/text.h"

struct ResultRow {
    Text title;
    Text detail_address;
    // What the row itself offers to follow: its magnet link, or the page or
    // file that gives one; empty when it offers nothing of its own.
    Text follow{};
};

// The search site's result page `page` for `keyword`: the root, "/s/", every
// byte of the keyword's UTF-8 form percent-encoded, "/", the page, "/".
[[nodiscard]] Text result_page_address(const Text& root, const Text& keyword, int page);
// What result_page_address puts after the root.
[[nodiscard]] Text result_page_path(const Text& keyword, int page);

// The results on a percent-decoded GBK result page, in page order, each
// title as a browser shows it (html_text.h).
[[nodiscard]] std::vector<ResultRow> read_result_rows(const Text& decoded_page);
