// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>

#include "text/text.h"

// The pieces of an address that a connection needs, taken in one reading of
// the text: no percent-decoding, and nothing is repaired. An authority that
// cannot be read as a host and port without guessing is named as malformed,
// so that no request goes to an address nobody wrote.
//
// An address starts with a scheme when it begins with a letter, then letters,
// digits, "+", "-" or ".", then "://"; without one it is read as plain http.
// The authority is the text after the scheme up to the first "/", "?" or "#";
// a "user:password@" part ends at its last "@". Every search steps over GBK
// characters, so the trail byte of one ("@", "[", "]") is never taken for
// the character it happens to equal.

// Why an authority cannot be read as a host and port.
enum class AuthorityFault {
    none,
    no_host,
    bracket_not_closed,
    text_after_bracket,
    stray_bracket,
    not_ipv6,
    zone_id,
    blank_in_host,
    empty_port,
    bad_port,
    broken_character,
};

// The fault in words, to follow "is not an http or https address: ".
[[nodiscard]] std::string_view fault_reason(AuthorityFault fault);

struct UrlParts {
    // As written, without "://"; empty when the address has none.
    Text scheme;
    // The user name and password of a "user:password@" part, as written.
    Text user;
    Text password;
    // Lower-cased (ASCII letters only). An IPv6 host keeps its brackets:
    // "[::1]" is what both the address and the Host line want.
    Text host;
    // The host and whatever follows it in the authority (":" and the port),
    // lower-cased.
    Text host_and_port;
    // The number after the last ":" that follows the host (0 when no digits
    // follow it), else 443 for a secure address, else 80.
    std::int32_t port = 80;
    // From the "/" after the host and port to the end, query and fragment
    // kept; "/" and the query when a "?" follows the host at once; "/" when
    // nothing or only a fragment follows it.
    Text path;
    // The first five characters, lower-cased, are "https".
    bool secure = false;
    AuthorityFault fault = AuthorityFault::none;

    [[nodiscard]] bool malformed() const { return fault != AuthorityFault::none; }
};

// The one reading of `url`; the functions below read from it.
[[nodiscard]] UrlParts split_url(const Text& url);

// The host, lower-cased; with `keep_port` the ":" and port written after it
// stay.
[[nodiscard]] Text url_host(const Text& url, bool keep_port = false);
[[nodiscard]] std::int32_t url_port(const Text& url);
[[nodiscard]] Text url_path(const Text& url);

// The first five characters, lower-cased, are "https".
[[nodiscard]] bool is_secure_address(const Text& url);
