// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

// The variables through which libcurl takes a proxy, in both letter cases
// (libcurl ignores HTTP_PROXY in capitals, but a test that sets it must not
// find it already set).
inline constexpr std::array<const char*, 8> proxy_variables = {
    "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
    "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Unsets them all, so that a proxy in the environment of the machine running
// the tests changes nothing: test programs call this first, before any thread
// starts, and the programs they start inherit the cleared environment.
void clear_proxy_environment();
