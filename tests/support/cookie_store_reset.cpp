// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cookie_store_reset.h"

#include "web/cookie_store.h"
#include "web/curl_handles.h"

void clear_cookie_store() {
    CURLSH* store = cookie_store();
    if (store == nullptr) return;
    CurlEasy easy(curl_easy_init());
    if (!easy) return;
    // A handle joined to the share reaches the shared jar itself.
    if (curl_easy_setopt(easy.get(), CURLOPT_SHARE, store) == CURLE_OK) {
        curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, "ALL");
    }
}
