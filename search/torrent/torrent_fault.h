// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// Why a fetched file was not taken as a torrent. Each reason is its own value
// so that the window can tell a person what the site sent: a login page calls
// for signing in, a cut-off file for trying again, a malformed one for
// another source.
enum class TorrentFault {
    none,
    too_large,          // more bytes than max_torrent_size
    html_page,          // a web page (a login wall, an error page)
    ends_early,         // the bytes stop inside a value
    runs_past_end,      // bytes follow the end of the top-level value
    string_too_long,    // a string's length is more than the bytes left
    bad_integer,        // "i-0e", "i01e", "ie", a sign alone, beyond 64 bits
    bad_string_length,  // a length with leading zeros or not ended by ':'
    unexpected_byte,    // a byte that starts no value where one must start
    key_not_string,     // a dictionary key that is not a string
    keys_out_of_order,  // dictionary keys not in raw byte order, or repeated
    nested_too_deep,    // lists and dictionaries deeper than the bound
    not_a_torrent,      // well-formed, but no dictionary with an info dictionary
    name_unsafe,        // a name that is a path: "/", NUL, "." or ".."
    hash_failed,        // libcrypto could not give the info-hash
};

// One line saying what went wrong, in English, for the log and the status bar.
[[nodiscard]] std::string_view describe(TorrentFault fault);
