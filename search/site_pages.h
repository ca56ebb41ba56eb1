// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "search/page_rows.h"
#include "search/reading/compiled_site.h"
#include "search/search_site.h"
#include "text/text.h"
#include "web/http_request.h"
#include "web/keep_going.h"

// For the workflows' own files only.
//
// A site read through its definition, off the window's thread: its own
// header lines on every request, each request in its turn (requestDelay),
// and its pages read in the charset they name, else in the one the
// definition says the site writes.

// The values a search's templates read, for `keyword` as the box holds it
// (GBK) and page `page`.
[[nodiscard]] TemplateValues site_values(const DefinitionSite& site, const Text& keyword, int page);

// A page of the site as it answered.
struct SiteAnswer {
    Page page;
    // The final response's status and header lines.
    Text headers;
};

// `ask` sent to the site once its turn has come; nothing when `keep_going`
// called it off, the wait included.
[[nodiscard]] std::optional<SiteAnswer> ask_site(const reading::CompiledSite& site,
                                                 const PageAsk& ask, const KeepGoing& keep_going);

// Whether `answer` is the site's protection service's browser check in
// place of what was asked for.
[[nodiscard]] bool is_browser_checked(const SiteAnswer& answer);

// Why `answer` cannot be read as a page of the site: its protection
// service's browser check, or a fetch that failed (fetch_failure.h); none
// for a page that can.
[[nodiscard]] std::optional<Text> site_failure(const SiteAnswer& answer);

// The answer's page as UTF-8.
[[nodiscard]] std::string site_page_text(const reading::CompiledSite& site, const Page& page);

// Page `page` of results for `keyword` (GBK) from the first of `roots` that
// answers as a site: every path of the definition, in order, their rows one
// list. Each row's title is written in GBK as the list shows it, its detail
// page and its own link whole.
[[nodiscard]] PageRows read_site_rows(const DefinitionSite& site, const std::vector<Text>& roots,
                                      const Text& keyword, int page, const KeepGoing& keep_going);
