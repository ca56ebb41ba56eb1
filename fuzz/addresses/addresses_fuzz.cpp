// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The address rule of the options, variables and settings files against the
// web layer's reading of an address: the rule accepts a value exactly when
// it has an http or https scheme and the reading finds no fault, and then
// the host, port and path the reading gives, joined back, read the same.
// The address kept for an accepted value is ASCII and names the same page.
// A refusal is one line that names its reason and shows no password.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "search/addresses.h"
#include "search/shown_text.h"
#include "text/text_ops.h"
#include "web/url_parts.h"

namespace {

bool is_http_scheme(const Text& scheme) {
    return equal_ignoring_case(scheme, "http") || equal_ignoring_case(scheme, "https");
}

std::string joined(const UrlParts& parts) {
    std::string address = parts.secure ? "https://" : "http://";
    address += parts.host.str();
    if (parts.port_written) address += ":" + std::to_string(parts.port);
    return address + parts.path.str();
}

void check_accepted(const Text& value, const UrlParts& parts) {
    const UrlParts again = split_url(Text(joined(parts)));
    fuzz_require(!again.malformed() && again.host == parts.host && again.port == parts.port &&
                     again.path == parts.path && again.secure == parts.secure,
                 "host, port and path joined again read as before");
    const addresses::AddressesInUse in_use =
        addresses::choose_addresses({{.origin = addresses::Origin::command_line,
                                      .file = {},
                                      .search_roots = {},
                                      .notice_page = value.str()}});
    const std::string_view kept = in_use.notice_page.view();
    for (const char c : kept) {
        fuzz_require(static_cast<unsigned char>(c) < 0x80, "the address kept is ASCII");
    }
    const UrlParts kept_parts = split_url(in_use.notice_page);
    fuzz_require(!kept_parts.malformed() && kept_parts.host == parts.host &&
                     kept_parts.port == parts.port && kept_parts.secure == parts.secure,
                 "the address kept names the same host and port");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const Text value = input.part(0);
    const std::string_view text = value.view();

    const UrlParts parts = split_url(value, AddressCode::utf8);
    const bool accepted = addresses::is_web_address(text);
    fuzz_require(accepted == (is_http_scheme(parts.scheme) && !parts.malformed()),
                 "the rule accepts exactly the http addresses the reading finds no fault in");
    if (accepted) {
        check_accepted(value, parts);
        return 0;
    }
    const std::string refusal = addresses::not_an_address(text);
    fuzz_require(refusal.find('\n') == std::string::npos, "a refusal is one line");
    const std::string written = shown_text::quoted(text);
    const std::string shown = shown_text::quoted(shown_address(value, AddressCode::utf8).view());
    if (written != shown) {
        fuzz_require(refusal.find(written) == std::string::npos, "a refusal shows no password");
    }
    const std::string bare = shown + " is not an http or https address";
    if (parts.fault != AuthorityFault::other_scheme || parts.scheme.empty()) {
        fuzz_require(refusal.starts_with(bare + ": "), "a refusal names its reason");
    }
    return 0;
}
