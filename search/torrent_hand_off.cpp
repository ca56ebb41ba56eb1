// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent_hand_off.h"

#include <cstdlib>
#include <utility>

#include "search/desktop.h"
#include "search/fetch_failure.h"
#include "search/hand_off_outcome.h"
#include "search/texts.h"
#include "search/torrent/cache_folder.h"
#include "search/torrent/keep_torrent.h"
#include "search/torrent/magnet_link.h"
#include "search/torrent/old_torrents.h"
#include "search/torrent/torrent_file.h"
#include "search/window_parts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "text/text_ops.h"
#include "web/http_request.h"
#include "web/url_resolve.h"

namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// What a person can do about the file differs by fault: try again for one
// cut short, sign in or look elsewhere for a web page, another source for a
// malformed one.
const Text& fault_status(TorrentFault fault) {
    const WorkflowTexts& texts = workflow_texts();
    switch (fault) {
        case TorrentFault::too_large:
            return texts.torrent_too_large;
        case TorrentFault::html_page:
            return texts.torrent_html_page;
        case TorrentFault::ends_early:
            return texts.torrent_cut_short;
        case TorrentFault::hash_failed:
            return texts.torrent_no_hash;
        default:
            return texts.torrent_malformed;
    }
}

// The file goes whole into the folder, or not at all; an empty path when the
// folder could not be made or would not take it.
std::string kept_file(const std::string& folder, std::string_view bytes, const Torrent& torrent) {
    if (folder.empty() || make_cache_folder(folder) != 0) return {};
    return keep_torrent(folder, bytes, torrent).path;
}

void open_torrent(const WindowParts& window, std::string_view bytes, const Torrent& torrent,
                  const Text& magnet, const std::string& folder) {
    const WorkflowTexts& texts = workflow_texts();
    const std::string path = kept_file(folder, bytes, torrent);
    if (path.empty()) {
        window.desktop.set_clipboard(magnet);
        window.view.show_status(texts.torrent_not_kept);
        return;
    }
    follow_hand_off(window, window.desktop.open_file(path), magnet, texts.torrent_opened,
                    texts.torrent_not_taken);
}

}  // namespace

std::string torrent_folder_from_environment() {
    return torrent_cache_folder(variable("XDG_CACHE_HOME"), variable("HOME"));
}

std::optional<Text> torrent_fetch_status(const Page& fetched) {
    const WorkflowTexts& texts = workflow_texts();
    switch (fetched.outcome) {
        case FetchOutcome::answered:
            if (!is_error_status(fetched.status)) return std::nullopt;
            return torrent_refusal_status(static_cast<int>(fetched.status));
        case FetchOutcome::name_not_resolved:
            return texts.site_not_found;
        case FetchOutcome::refused:
            return texts.site_not_answering;
        case FetchOutcome::broken_off:
            return texts.torrent_cut_short;
        case FetchOutcome::nothing_read:
        case FetchOutcome::called_off:
            break;
    }
    return texts.torrent_fetch_failed;
}

void hand_over_torrent(const WindowParts& window, const Page& fetched, MagnetUse use,
                       const std::string& folder) {
    if (const auto failure = torrent_fetch_status(fetched)) {
        window.view.show_status(*failure);
        return;
    }
    const std::string_view bytes = fetched.body.view();
    const TorrentReading reading = read_torrent(bytes, fetched.content_type.view());
    if (reading.fault != TorrentFault::none) {
        window.view.show_status(fault_status(reading.fault));
        return;
    }
    // Percent-encoded ASCII, and so a text in any code page.
    const Text magnet(magnet_link(reading.torrent));
    if (use == MagnetUse::copy) {
        window.desktop.set_clipboard(magnet);
        window.view.show_status(workflow_texts().magnet_copied);
        return;
    }
    open_torrent(window, bytes, reading.torrent, magnet, folder);
}

bool is_fetched_link(const Text& link) {
    const Text scheme = reference_scheme(link);
    return (equal_ignoring_case(scheme, "http") || equal_ignoring_case(scheme, "https")) &&
           !address_status(link);
}

void start_removing_old_torrents(WorkScheduler& scheduler, std::string folder) {
    if (folder.empty()) return;
    // What could not be removed is left for the next start; nobody waits on
    // this, and nothing of it is shown.
    scheduler.start_worker([folder = std::move(folder)](
                               const Text&) { static_cast<void>(remove_old_torrents(folder)); },
                           {});
}
