// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"
#include "web/fetch_outcome.h"

// For the workflows' own files only: the search library's public headers
// speak Text alone.

// The status for a page that was not read: the site's address is blamed when
// its name did not resolve, the network for anything else.
[[nodiscard]] const Text& fetch_failure_status(FetchOutcome outcome);
