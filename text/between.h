// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"

// The text strictly between the first `start_marker` at or after the 1-based
// byte position `from` (below 2 means the first byte) and the first
// `end_marker` after it; the empty text when either is missing. Inside a
// marker, "#引号" stands for a double quote.
[[nodiscard]] Text text_between(const Text& text, const Text& start_marker, const Text& end_marker,
                                int from = 0, bool ignore_case = false);

// `text` with every "#引号" written as a double quote: how a marker, or a
// pattern of the regular-expression object, may hold one.
[[nodiscard]] Text expand_quote_words(const Text& text);
