// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_roots.h"

#include <string>

#include "web/transfer_report.h"
#include "web/url_parts.h"

namespace {

// How a root failed, in the words of the CHENGLAN_DEBUG lines.
std::string failure_words(const Page& page) {
    if (page.outcome == FetchOutcome::answered) {
        return std::string(http_error_word) + " " + std::to_string(page.status);
    }
    return std::string(outcome_name(page.outcome));
}

void report_passed_over(const Text& root, const Page& page, const Text& next) {
    if (!transfer_reports_on()) return;
    const std::string line = "chenglan: search root " + shown_address(root).str() +
                             " passed over: " + failure_words(page) + "; trying " +
                             shown_address(next).str() + "\n";
    write_report_line(line);
}

// Where the authority of `address` ends; libcurl wrote it, in ASCII.
std::size_t authority_end(const std::string& address) {
    return cut_web_address(address, AddressCode::utf8).authority_end;
}

// The path part of a root, without slashes at its end.
std::string root_path(const UrlParts& parts) {
    std::string path = parts.path.str();
    while (path.ends_with('/')) path.pop_back();
    return path;
}

// Whether two roots reach the same place, whichever way each writes it (a
// default port spelt out, letter case in the scheme and host).
bool same_root(const Text& a, const Text& b) {
    const UrlParts first = split_url(a);
    const UrlParts second = split_url(b);
    return first.secure == second.secure && first.host == second.host &&
           first.port == second.port && root_path(first) == root_path(second);
}

}  // namespace

bool failed_as_site(const Page& page) {
    switch (page.outcome) {
        case FetchOutcome::name_not_resolved:
        case FetchOutcome::refused:
        case FetchOutcome::nothing_read:
            return true;
        case FetchOutcome::answered:
            return page.status >= 500 && page.status <= 599;
        case FetchOutcome::broken_off:
        case FetchOutcome::called_off:
            break;
    }
    return false;
}

RootPage fetch_from_roots(const std::vector<Text>& roots, const Text& path,
                          const KeepGoing& keep_going) {
    RootPage read;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        read.root = roots[i];
        read.page = fetch_page(roots[i] + path, keep_going);
        if (i + 1 == roots.size() || !failed_as_site(read.page)) break;
        report_passed_over(roots[i], read.page, roots[i + 1]);
    }
    if (!read.page.moved_for_good_to.empty()) {
        read.moved_root = moved_root(read.root, path, read.page.moved_for_good_to);
    }
    return read;
}

Text moved_root(const Text& root, const Text& path, const Text& moved_address) {
    const std::string& moved = moved_address.str();
    std::string new_root;
    if (moved.size() > path.size() && moved.ends_with(path.str())) {
        new_root = moved.substr(0, moved.size() - path.size());
    } else {
        new_root = moved.substr(0, authority_end(moved));
    }
    if (same_root(Text(new_root), root)) return {};
    return Text(new_root);
}
