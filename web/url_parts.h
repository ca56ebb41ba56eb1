// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string_view>

#include "text/text.h"
#include "web/address_cut.h"

// The pieces of an address that a connection needs, taken in one reading of
// the text: no percent-decoding, and nothing is repaired. An address that
// cannot be read as an http or https address without guessing is named as
// malformed, so that no request goes to an address nobody wrote.
//
// An address starts with a scheme when it begins with a letter, then letters,
// digits, "+", "-" or ".", then "://"; without one it is read as plain http.
// Only "http" and "https" (in any letter case) are read; any other scheme is
// a fault. The authority is the text after the scheme up to the first "/",
// "?" or "#"; a "user:password@" part ends at its last "@".
//
// The pieces lie where address_cut.h finds them, in the encoding
// (AddressCode) the address is written in. A host written beyond ASCII is
// turned into its ASCII form (IDNA, as browsers do) from that encoding.

// Why an address cannot be read as an http or https address.
enum class AuthorityFault {
    none,
    other_scheme,
    blank_or_control,
    no_host,
    bracket_not_closed,
    text_after_bracket,
    stray_bracket,
    not_ipv6,
    zone_id,
    empty_port,
    bad_port,
    broken_character,
    bad_international_host,
};

// The fault in words, to follow "is not an http or https address: ".
[[nodiscard]] std::string_view fault_reason(AuthorityFault fault);

struct UrlParts {
    // As written, without "://"; empty when the address has none.
    Text scheme;
    // The user name and password of a "user:password@" part, as written
    // (still percent-encoded).
    Text user;
    Text password;
    // Lower-cased, in ASCII: a host written beyond ASCII in its IDNA form.
    // An IPv6 host keeps its brackets: "[::1]" is what both the address and
    // the Host line want.
    Text host;
    // The number after the ":" that follows the host (0 when no digits
    // follow it), else 443 for a secure address, else 80.
    std::int32_t port = 80;
    // A port is written after the host.
    bool port_written = false;
    // From the "/" after the host and port to the end, query and fragment
    // kept; "/" and the query when a "?" follows the host at once; "/" when
    // nothing or only a fragment follows it.
    Text path;
    // The scheme is "https" in any letter case; a scheme-less address is
    // plain http, whatever its first letters spell.
    bool secure = false;
    AuthorityFault fault = AuthorityFault::none;

    [[nodiscard]] bool malformed() const { return fault != AuthorityFault::none; }
};

// The one reading of `url`.
[[nodiscard]] UrlParts split_url(const Text& url, AddressCode code = AddressCode::gbk);

// `url` as it may be shown: a password in it replaced by "****". Every line,
// status or refusal that names an address names it in this form.
[[nodiscard]] Text shown_address(const Text& url, AddressCode code = AddressCode::gbk);

// `url` without its "user:password@" part, as a Referer carries an address.
[[nodiscard]] Text without_user_info(const Text& url, AddressCode code = AddressCode::gbk);
