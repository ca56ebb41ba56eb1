// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

// The one reading of where an address's scheme, authority and user
// information lie, which every part of the program that looks at them shares:
// the connection's reading (url_parts.h), the resolver of hrefs
// (url_resolve.h), the proxy choice, the address a page was reached at and
// the site roots. Nothing is decoded or checked here; each reader judges the
// pieces by its own rules.
//
// A scheme is RFC 3986's: a letter, then letters, digits, "+", "-" or ".",
// up to a ":". An authority runs to the first "/", "?" or "#"; its user
// information is what comes before its last "@".

// How the bytes of an address are stepped over. The program keeps its texts
// in GBK, where the trail byte of a character may equal "@", "[" or "]": a
// GBK address is read stepping over its characters. An address that comes
// from outside (an option, a variable, a settings file, libcurl) is UTF-8,
// where no byte of a character equals an ASCII one; it is read byte by byte.
enum class AddressCode { gbk, utf8 };

// The first `what` in `text` that begins a character, or npos.
[[nodiscard]] std::size_t find_in_address(std::string_view text, char what, AddressCode code);

// Where the scheme of `text` ends (the index of its ":"); npos when `text`
// has no scheme.
[[nodiscard]] std::size_t scheme_end(std::string_view text);

// The scheme of `text` ("javascript" of "javascript:x"); empty for none.
[[nodiscard]] std::string_view scheme_of(std::string_view text);

// Whether the scheme of `text` is `lower_case_scheme`, in any letter case.
[[nodiscard]] bool scheme_is(std::string_view text, std::string_view lower_case_scheme);

// Where an address's pieces lie, as views into the address read and the
// offsets of the authority in it.
struct AddressCut {
    // Without its ":"; empty when none is read.
    std::string_view scheme;
    // Empty without "@"; else up to, not including, the last "@".
    std::string_view user_info;
    bool has_user_info = false;
    std::string_view host_port;
    // From the first "/", "?" or "#" after the authority to the end.
    std::string_view rest;
    // Where the authority (its user information, or its host without one)
    // begins in the address, and where it ends.
    std::size_t authority_at = 0;
    std::size_t authority_end = 0;
};

// The authority of `text` that begins at `at`, and the rest after it; no
// scheme is read.
[[nodiscard]] AddressCut cut_authority_at(std::string_view text, std::size_t at, AddressCode code);

// A web address as the program reads one: a scheme only when "://" follows
// it, and then the authority after that; without one, the address is read
// from its first byte as a host (plain http, "localhost:8080/x").
[[nodiscard]] AddressCut cut_web_address(std::string_view text, AddressCode code);
