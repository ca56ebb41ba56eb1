// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"

// The two fetches with the body alone, whatever became of the transfer: for
// tests and benchmarks that look only at the bytes. The program itself always
// decides from the outcome (fetch_page, fetch_bytes_page).

// fetch_page's body as a text: up to its first zero byte, empty when nothing was
// read.
[[nodiscard]] Text fetch_text(const Text& url);

// fetch_bytes_page's body.
[[nodiscard]] Bytes fetch_bytes(const Text& url);
