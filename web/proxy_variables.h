// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// A user's proxies on Linux are the standard variables, as curl reads them.
// The program reads them once, in main before any thread starts, and hands
// libcurl the proxy for each transfer itself: libcurl would otherwise read
// the environment on the transfer's thread while the window system changes
// it on another. Empty is the same as unset, as for libcurl.
struct ProxyVariables {
    std::string http;      // http_proxy; never HTTP_PROXY, which a CGI server sets from a header
    std::string https;     // https_proxy, else HTTPS_PROXY
    std::string all;       // all_proxy, else ALL_PROXY
    std::string no_proxy;  // no_proxy, else NO_PROXY
};

// Main thread, before any other starts: the variables as they are now.
[[nodiscard]] ProxyVariables read_proxy_variables();

// What libcurl is told for a transfer that begins at `url`.
struct ProxyChoice {
    // The proxy's address; empty for a direct connection.
    std::string proxy;
    // The hosts reached directly all the same.
    std::string no_proxy;
};

// The proxy that libcurl would take from the variables for `url`'s scheme:
// that scheme's own variable if set, else all_proxy.
[[nodiscard]] ProxyChoice proxy_for(const ProxyVariables& variables, std::string_view url);

// Main thread, before any other starts: whether CHENGLAN_DEBUG asks for
// diagnostic lines (set and not empty).
[[nodiscard]] bool debug_lines_asked();
