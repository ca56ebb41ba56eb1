// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include "web/keep_going.h"

// Runs the transfer prepared on `easy` to its end, as curl_easy_perform does,
// but never waits more than a tenth of a second for the network before it
// asks `keep_going` again: curl_easy_perform waits up to a second while a
// site is silent, and a transfer called off at close must stop sooner than
// a person notices. A transfer called off ends CURLE_ABORTED_BY_CALLBACK.
[[nodiscard]] CURLcode perform_in_short_waits(CURL* easy, const KeepGoing& keep_going);
