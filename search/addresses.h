// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"
#include "web/url_parts.h"

// The addresses the program reaches. Their real values are not ours to know,
// so they stand under the reserved ".example" domain.
namespace addresses {

// Shown in the caption after "澄岚—".
inline constexpr const char* maker_site = "http://www.chenglan.example/";
// Opened by a press on the banner, in this order.
inline constexpr const char* file_share_page = "http://pan.chenglan.example/";
inline constexpr const char* second_site = "http://blog.chenglan.example/";

// The search site's root (no slash at its end) and the maker's notice page,
// when nothing else is given.
inline constexpr const char* search_root = "http://search.chenglan.example";
inline constexpr const char* notice_page = "http://www.chenglan.example/notice.html";

// The names under which the two addresses may be given: the options' and the
// settings files' keys, and the environment's variables.
inline constexpr const char* search_root_key = "search-root";
inline constexpr const char* notice_page_key = "notice-url";
inline constexpr const char* search_root_variable = "CHENGLAN_SEARCH_ROOT";
inline constexpr const char* notice_page_variable = "CHENGLAN_NOTICE_URL";

enum class Origin { command_line, environment, settings_file };

// What one place gives for the two addresses; empty for one it does not give.
struct GivenAddresses {
    Origin origin = Origin::command_line;
    // The settings file's path, for Origin::settings_file.
    std::string file;
    // The search roots as written, in order: a search tries the next only
    // when the one before fails as a site. Not yet checked by the rule.
    std::vector<std::string> search_roots;
    std::string notice_page;
};

// The addresses in force, and one line (without line end) for each value
// that was passed over, naming where it came from.
struct AddressesInUse {
    // At least one, each a web address without slashes at its end.
    std::vector<Text> search_roots;
    Text notice_page;
    std::vector<std::string> refusals;
};

// The addresses in one search-root value: the words between its blanks
// (spaces and tabs), in order. The rule refuses a blank inside an address, so
// blanks can part them.
[[nodiscard]] std::vector<std::string> split_roots(std::string_view value);
// The value that split_roots reads back as `roots`: one space between them.
[[nodiscard]] std::string joined_roots(const std::vector<std::string>& roots);

// "http://" or "https://" (in any letter case), a host, an optional port of
// 1 to 65535, and no blank or control byte anywhere: an address the web
// layer can fetch as written (split_url finds nothing malformed in it). The
// host is a name, an IPv4 address, or an IPv6 address in brackets without a
// zone id ("http://[::1]:8080"); brackets stand nowhere else in it. The one
// rule for options, variables and files.
[[nodiscard]] bool is_web_address(std::string_view value);

// What keeps a value from being a web address.
enum class AddressFault {
    none,
    empty,
    // No "://" after a scheme: typed as "host:port", or "http:/host".
    no_scheme,
    other_scheme,
    blank_or_control,
    no_host,
    // A bracket not closed, text after it, brackets elsewhere, no IPv6
    // address inside them, or a zone id.
    bad_ipv6_host,
    // No digits after the ":", or not a number from 1 to 65535.
    bad_port,
    broken_character,
    bad_international_host,
};

// The rule's finding on one value, with what a refusal shows of it.
struct AddressCheck {
    AddressFault fault = AddressFault::none;
    // The web layer's reading's own fault, finer than `fault`.
    AuthorityFault reading = AuthorityFault::none;
    // The value quoted as a refusal shows it: a password in it hidden.
    std::string shown;
    // For AddressFault::no_scheme: the value with "http://" before it, as
    // shown, when that is a web address and the value short enough for a
    // refusal to offer it; else empty.
    std::string meant;
};

[[nodiscard]] AddressCheck check_address(std::string_view value);

// Why `value` is refused, on one line: "\"VALUE\" is not an http or https
// address", then ": " and the reason (no host, a port out of range, no
// scheme with the address it would have been, what is wrong with an IPv6
// host...). A scheme other than http or https needs no more words.
[[nodiscard]] std::string not_an_address(std::string_view value);

// CHENGLAN_SEARCH_ROOT and CHENGLAN_NOTICE_URL; unset and empty are the same.
[[nodiscard]] GivenAddresses from_environment();

// For the notice page, the first value in `given` (most important first)
// that is a web address, else the fixed one; for the search roots, every web
// address of the first place that gives one (a root written twice counts
// once), else the fixed one. Every other value of those places and of the
// places before them is refused, one line each. Slashes at the end of a
// search root are dropped: the search appends "/s/" to it.
[[nodiscard]] AddressesInUse choose_addresses(const std::vector<GivenAddresses>& given);

}  // namespace addresses
