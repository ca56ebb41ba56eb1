// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

// The process-wide, in-memory cookie store that every request made without a
// cookie text of its own shares: a libcurl share whose lock callbacks make it
// safe for transfers on any number of threads. It also holds the DNS cache.
// The open connections are not in it: libcurl does not support a connection
// cache shared between threads, so each thread keeps its own
// (curl_perform.cpp). It lives until the process ends, because detached
// workers may still be using it then. Null when libcurl could not make it.
// init_web() creates it; call that first.
[[nodiscard]] CURLSH* cookie_store();

// Creates the store; called once, by init_web().
void create_cookie_store();
