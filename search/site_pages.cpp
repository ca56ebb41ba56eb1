// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_pages.h"

#include <chrono>
#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

#include "search/fetch_failure.h"
#include "search/reading/browser_check.h"
#include "search/reading/result_reading.h"
#include "search/reading/site_request.h"
#include "search/site_pace.h"
#include "search/site_roots.h"
#include "search/texts.h"
#include "text/codepage.h"
#include "text/page_charset.h"
#include "web/transfer_report.h"

namespace {

// Floors system_clock to whole days, which gives the UTC date. Near New Year the year can
// therefore differ from the local one.
int this_year() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

// A root as the definition's templates build on it: a site address that
// ends in "/".
std::string site_link(const Text& root) {
    // The same "/" rule that site_choice applies to roots, so links built here match the roots
    // chosen there.
    std::string link = root.str();
    if (!link.ends_with('/')) link += '/';
    return link;
}

// Copies the method, body and header lines from the request. Fields not named here keep PageAsk's
// defaults.
PageAsk ask_for(const reading::SiteRequest& request) {
    PageAsk ask{.url = Text(request.url), .post = request.post, .form = Bytes(request.body)};
    for (const std::string& line : request.header_lines) ask.header_lines.emplace_back(line);
    return ask;
}

// The title goes to GBK for the window. `follow` takes the magnet link when the row has one, else
// its download link, so a row with a magnet link needs no further request when opened.
ResultRow listed_row(reading::SiteRow row) {
    return {.title = utf8_to_gbk(Text(std::move(row.title))),
            .detail_address = Text(std::move(row.details)),
            .follow = Text(row.magnet.empty() ? std::move(row.download) : std::move(row.magnet))};
}

// With CHENGLAN_DEBUG set, why a root's search could not even be asked.
void report_unasked(const reading::CompiledSite& site, const std::string& why) {
    // Writes nothing unless transfer reports are on.
    if (!transfer_reports_on()) return;
    write_report_line("chenglan: " + site.file + ": no search request: " + why + "\n");
}

// The part of `url` after `root`, which a root that has moved keeps.
Text path_after(const Text& root, const std::string& url) {
    // Keeps only what follows the root's exact text. With root "h" and url "h/s", the path is
    // "/s"; a url that does not start with the root is kept whole.
    const std::string& written = root.str();
    if (url.starts_with(written)) return Text(url.substr(written.size()));
    return Text(url);
}

// What a page of results says instead of rows, if anything: the site's own
// message, or a page given up. Adds its rows to `read` otherwise.
std::optional<Text> take_rows(reading::ResultsRead results, PageRows& read,
                              std::size_t& rows_found) {
    // The site's message is checked before a given-up page, and both are checked before any row is
    // added. `rows_found` counts rows the page held, even ones that could not be read.
    if (results.site_said) return site_said_status(*results.site_said);
    if (results.given_up) return workflow_texts().page_given_up;
    rows_found += results.rows_found;
    for (reading::SiteRow& row : results.rows) read.rows.push_back(listed_row(std::move(row)));
    return std::nullopt;
}

}  // namespace

// The keyword arrives in GBK and the templates take UTF-8. The current year is passed along with
// it.
TemplateValues site_values(const DefinitionSite& site, const Text& keyword, int page) {
    return reading::search_values(*site.compiled, gbk_to_utf8(keyword).str(), page, site.settings,
                                  this_year());
}

std::optional<SiteAnswer> ask_site(const reading::CompiledSite& site, const PageAsk& ask,
                                   const KeepGoing& keep_going) {
    // Gives nothing only when the wait for the site's turn is called off. A fetch that fails still
    // yields an answer that holds its page.
    if (!wait_for_turn(site.id, site.request_delay, keep_going)) return std::nullopt;
    SiteAnswer answer;
    answer.page = fetch_page(ask, keep_going, &answer.headers);
    return answer;
}

bool is_browser_checked(const SiteAnswer& answer) {
    return is_browser_check(answer.page.status, answer.headers.view(), answer.page.body.view());
}

// A browser check is reported ahead of any other failure of the page.
std::optional<Text> site_failure(const SiteAnswer& answer) {
    if (is_browser_checked(answer)) return workflow_texts().browser_check;
    return failure_status(answer.page);
}

// The charset comes from the content type, the body and the definition's encoding. When conversion
// fails, the raw bytes are used as they are.
std::string site_page_text(const reading::CompiledSite& site, const Page& page) {
    const std::string_view body = page.body.view();
    const PageCharset charset = find_page_charset(page.content_type.view(), body, site.encoding);
    std::optional<std::string> text = page_as_utf8(body, charset);
    return text ? std::move(*text) : std::string(body);
}

// Tries the roots in order, resetting `read` for each, so a root that was left carries nothing
// into the next. A refused request build stops at once, without trying later roots.
PageRows read_site_rows(const DefinitionSite& site, const std::vector<Text>& roots,
                        const Text& keyword, int page, const KeepGoing& keep_going) {
    const reading::CompiledSite& compiled = *site.compiled;
    const TemplateValues values = site_values(site, keyword, page);
    PageRows read;
    for (std::size_t tried = 0; tried < roots.size(); ++tried) {
        const Text& root = roots[tried];
        read = PageRows{.failure = std::nullopt, .rows = {}, .root = root, .moved_root = {}};
        auto requests = reading::search_requests(compiled, site_link(root), values);
        if (const auto* why = std::get_if<std::string>(&requests)) {
            report_unasked(compiled, *why);
            read.failure = workflow_texts().search_address_refused;
            return read;
        }
        std::size_t rows_found = 0;
        bool next_root = false;
        for (const reading::SiteRequest& request : std::get<0>(requests)) {
            // The first request is found by its address in the list, not by comparing values.
            const bool first = &request == &std::get<0>(requests).front();
            const std::optional<SiteAnswer> answer =
                ask_site(compiled, ask_for(request), keep_going);
            if (!answer) {
                read.failure = workflow_texts().fetch_failed;
                return read;
            }
            // Another root is tried only while this one has given nothing.
            if (first && tried + 1 < roots.size() && failed_as_site(answer->page)) {
                next_root = true;
                break;
            }
            if ((read.failure = site_failure(*answer))) return read;
            if (first && !answer->page.moved_for_good_to.empty()) {
                read.moved_root =
                    moved_root(root, path_after(root, request.url), answer->page.moved_for_good_to);
            }
            reading::ResultsRead results =
                reading::read_results(compiled, site_page_text(compiled, answer->page),
                                      answer->page.address.view(), values);
            if ((read.failure = take_rows(std::move(results), read, rows_found))) return read;
        }
        if (next_root) continue;
        // Rows were found on the page but none could be read, which is told apart from a search
        // with no results.
        if (read.rows.empty() && rows_found > 0) read.failure = workflow_texts().rows_unreadable;
        return read;
    }
    // Reached only when `roots` is empty, because the last root always returns inside the loop;
    // the PageRows then has its defaults.
    return read;
}
