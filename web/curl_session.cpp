// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/curl_session.h"

#include <curl/curl.h>

#include <mutex>

#include "web/cookie_store.h"

namespace {

std::once_flag global_init;
std::mutex settings_lock;
// Held by shared pointer, so a request keeps the settings it started with after init_web replaces
// them.
std::shared_ptr<const WebSettings> settings_in_force;

}  // namespace

void init_web(const WebSettings& settings) {
    // Runs once per process; the cookie store is made only when libcurl's global initialisation
    // succeeded.
    std::call_once(global_init, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) create_cookie_store();
    });
    // Copied before the lock is taken, so readers wait only for the pointer swap.
    auto fresh = std::make_shared<const WebSettings>(settings);
    std::lock_guard lock(settings_lock);
    settings_in_force = std::move(fresh);
}

WebSettings web_settings_from_environment() {
    WebSettings settings;
    settings.proxies = read_proxy_variables();
    settings.report_transfers = debug_lines_asked();
    return settings;
}

std::shared_ptr<const WebSettings> web_settings() {
    {
        std::lock_guard lock(settings_lock);
        if (settings_in_force) return settings_in_force;
    }
    // No settings yet: the defaults go in force, then what is in force is read again.
    init_web();
    std::lock_guard lock(settings_lock);
    return settings_in_force;
}
