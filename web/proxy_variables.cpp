// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/proxy_variables.h"

#include <cstdlib>
#include <initializer_list>

#include "web/address_cut.h"

namespace {

// The first of `names` that is set and not empty; empty when none is.
std::string first_set(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // Called from main alone, before any thread starts (see the header).
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace

ProxyVariables read_proxy_variables() {
    return {.http = first_set({"http_proxy"}),
            .https = first_set({"https_proxy", "HTTPS_PROXY"}),
            .all = first_set({"all_proxy", "ALL_PROXY"}),
            .no_proxy = first_set({"no_proxy", "NO_PROXY"})};
}

ProxyChoice proxy_for(const ProxyVariables& variables, std::string_view url) {
    const std::string* own = nullptr;
    if (scheme_is(url, "https")) {
        own = &variables.https;
    } else if (scheme_is(url, "http")) {
        own = &variables.http;
    }
    const std::string& proxy = own != nullptr && !own->empty() ? *own : variables.all;
    return {.proxy = proxy, .no_proxy = variables.no_proxy};
}

bool debug_lines_asked() { return !first_set({"CHENGLAN_DEBUG"}).empty(); }
