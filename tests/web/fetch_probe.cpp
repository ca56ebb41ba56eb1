// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Fetches one address in a process of its own and writes nothing itself:
// whatever reaches its standard error comes from the web layer.
// Usage: fetch_probe [--bytes] ADDRESS (--bytes: the update check's fetch).
#include <cstring>

#include "body_only_fetch.h"
#include "text/text.h"
#include "web/curl_session.h"

int main(int argc, char** argv) {
    const bool bytes = argc == 3 && std::strcmp(argv[1], "--bytes") == 0;
    if (argc != (bytes ? 3 : 2)) return 2;
    init_web(web_settings_from_environment());
    const Text url(argv[argc - 1]);
    if (bytes) {
        static_cast<void>(fetch_bytes(url));
    } else {
        static_cast<void>(fetch_text(url));
    }
    return 0;
}
