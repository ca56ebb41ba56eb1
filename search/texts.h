// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/text.h"

// The fixed texts the workflows look for and show, in GBK, made once.
struct WorkflowTexts {
    // How the search site writes one result: the detail-page href, then the title.
    Text result_pattern;
    // The magnet link stands between these two on a detail page.
    Text magnet_start;
    Text magnet_end;
    // The notice page: the version stands between the first two markers, the
    // download address between the second and the third.
    Text version_start;
    Text version_end;
    Text address_end;
    Text own_version;

    // Statuses.
    Text fetched;
    Text double_click_hint;
    Text fetch_failed;
    // A fetch failed because the site's name did not resolve.
    Text site_not_found;
    // A fetch failed because nothing listens at the site's address and port.
    Text site_not_answering;
    // The site answered with an HTTP error status, which stands between
    // these two.
    Text http_refusal_before;
    Text http_refusal_after;
    Text page_label_before;
    Text page_label_after;
    // While a command reads its page, and how many wait behind it.
    Text searching;
    Text fetching_before;
    Text fetching_after;
    Text waiting_before;
    Text waiting_after;
    // An answer that lists nothing.
    Text no_results;
    // The rows came from a root other than the first, or from a root that
    // moved for good (statuses); the site's address stands after the other
    // two beside the window's caption, never in the label.
    Text site_fell_through;
    Text site_moved;
    Text served_by_before;
    Text moved_to_before;
    Text resolving_two_dots;
    Text resolving_three_dots;
    Text resolving_one_dot;
    Text magnet_opened;
    Text magnet_not_found;
    Text magnet_copied;
    Text magnet_not_taken;
    // A detail address that no request can be made to, by what is wrong
    // with it: the network is not to blame, and trying again cannot help.
    Text address_other_scheme;
    Text address_bad_host;
    Text address_bad_port;
    Text address_broken_character;
    Text address_bad_international_host;
    // A row's .torrent file: why it was not taken, what was done with it.
    // The file could not be fetched (with the HTTP status between the two
    // refusal texts), or was cut short.
    Text torrent_fetch_failed;
    Text torrent_refusal_before;
    Text torrent_refusal_after;
    Text torrent_cut_short;
    // The site sent a web page, a body too large, or bytes that are no
    // torrent; libcrypto gave no hash.
    Text torrent_html_page;
    Text torrent_too_large;
    Text torrent_malformed;
    Text torrent_no_hash;
    Text torrent_opened;
    // The magnet link made from the file went to the clipboard: no program
    // took the file, or the cache folder would not keep it.
    Text torrent_not_taken;
    Text torrent_not_kept;

    // A site read through its definition. Its own message (an error
    // selector's) follows site_said_before.
    Text site_said_before;
    // Its protection service answered with a browser check, which only a
    // browser that runs the check's script gets past.
    Text browser_check;
    // The page held rows, but none had the fields the definition says a
    // row must have: the definition no longer fits the site's pages.
    Text rows_unreadable;
    // The page was built to cost more to read than any page of results.
    Text page_given_up;
    // 下一页 or 加入下一页 on a site whose definition asks for no page.
    Text one_page_only;
    // The definition's templates made no address a request can go to.
    Text search_address_refused;

    Text new_version_message;
};

[[nodiscard]] const WorkflowTexts& workflow_texts();

// The texts of the keyword box's menu and of the site dialog, in GBK: none is
// a status.
struct ChoiceTexts {
    // The keyword box's menu.
    Text set_site_item;
    Text remember_item;
    Text forget_item;
    // The remember item while a system's settings file keeps it off.
    Text remember_kept_off_item;
    // The drop-down of kept keywords, as a screen reader names it.
    Text kept_keywords_name;
    // The site dialog: its title, what it asks, why it opened by itself,
    // which root wins over it, a refused address and a file not written.
    Text site_dialog_title;
    Text site_prompt;
    Text site_needed;
    Text site_from_command_line;
    Text site_from_environment;
    Text site_refused;
    Text site_not_saved;
    // Why an address is refused, by its addresses::AddressFault; the address
    // it would have been stands between the two "meant" texts, on a line
    // after the no-scheme reason.
    Text address_empty;
    Text address_no_scheme;
    Text address_meant_before;
    Text address_meant_after;
    Text address_other_scheme;
    Text address_blank;
    Text address_no_host;
    Text address_bad_ipv6_host;
    Text address_bad_port;
    Text address_broken_character;
    Text address_bad_international_host;
    // Why the settings file was not written (settings_file::Written), the
    // file named after it: no settings folder at all, something else in the
    // file's place, a file too large, then the system's refusals by errno
    // (another window holding the lock among them), any other with its
    // number between the last two.
    Text settings_no_folder;
    Text settings_not_a_file;
    Text settings_too_large;
    Text settings_no_permission;
    Text settings_read_only;
    Text settings_disk_full;
    Text settings_locked;
    Text settings_refused_before;
    Text settings_refused_after;
    Text settings_file_before;
};

[[nodiscard]] const ChoiceTexts& choice_texts();

// "现正为第（N）页"
[[nodiscard]] Text page_label(int page);
// "正在获取第（N）页……"
[[nodiscard]] Text fetching_page(int page);
// `busy` as it stands while `waiting` commands wait behind it:
// "…（N个等候）" when there are any.
[[nodiscard]] Text with_waiting(const Text& busy, std::size_t waiting);

// "获取失败，网站拒绝了请求（HTTP N）"
[[nodiscard]] Text http_refusal_status(int status);
// "种子文件下载失败（HTTP N）"
[[nodiscard]] Text torrent_refusal_status(int status);

// site_said_before and what the site said (UTF-8), its blanks made one and
// cut short with "…" past site_said_characters characters, so that the
// status fits its label.
[[nodiscard]] Text site_said_status(std::string_view message);
inline constexpr std::size_t site_said_characters = 13;

// The longest values the variable parts of the statuses are expected to take.
inline constexpr int longest_likely_page = 9999;
inline constexpr std::size_t longest_likely_waiting = 99;
inline constexpr int longest_likely_http_status = 599;

// Every status the label can show, each variable part at its longest likely
// value: the label has a fixed size, and each of these must show whole in it.
// A status added to the texts above is added here too.
[[nodiscard]] std::vector<Text> every_status_at_its_longest();
