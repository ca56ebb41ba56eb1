// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

#include "search/result_pages.h"
#include "text/text.h"

// For the workflows' own files only.

// A result page as a command reads it: fetched, decoded and read, all off
// the window's thread.
struct PageRows {
    // Set when the page cannot be used: not read whole, an error page in its
    // place, or an answer that holds no page of results.
    std::optional<Text> failure;
    std::vector<ResultRow> rows;
    // The root that gave the page, and its new address when it has moved.
    Text root;
    Text moved_root;
};
