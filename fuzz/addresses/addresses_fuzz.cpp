// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The address rule of the options, variables and settings files, and the web
// layer's reading of an address: the rule accepts only what the reading
// takes without guessing, and an accepted address, split and joined again,
// is the address that was written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "search/addresses.h"
#include "search/shown_text.h"
#include "text/text_ops.h"
#include "web/curl_transfer.h"
#include "web/url_parts.h"

namespace {

bool is_http_scheme(const Text& scheme) {
    return equal_ignoring_case(scheme, "http") || equal_ignoring_case(scheme, "https");
}

bool holds_blank_or_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return code <= 0x20 || code == 0x7F;
    });
}

// The host and port, as the parts give them, stand in the address as
// written: right after the scheme or the user info, right before the path,
// and the port number is the one written (or the scheme's own).
void check_written_authority(const Text& address, const UrlParts& parts) {
    const std::string lowered = to_lower(address).str();
    const std::string authority = parts.host_and_port.str();
    bool placed = false;
    for (const char* before : {"://", "@"}) {
        for (std::size_t at = lowered.find(before + authority); at != std::string::npos && !placed;
             at = lowered.find(before + authority, at + 1)) {
            const std::size_t end = at + std::string_view(before).size() + authority.size();
            placed = end == lowered.size() ||
                     std::string_view("/?#").find(lowered[end]) != std::string_view::npos;
        }
    }
    fuzz_require(placed, "the host and port stand between the scheme and the path");
    const std::string host = parts.host.str();
    fuzz_require(authority.starts_with(host), "the host begins the host and port");
    if (authority == host) {
        fuzz_require(parts.port == (parts.secure ? 443 : 80), "no port written: the scheme's own");
    } else {
        fuzz_require(authority[host.size()] == ':' &&
                         to_int(Text(authority.substr(host.size() + 1))) == parts.port,
                     "the port is the number written after the host");
    }
}

void check_joined_back(const Text& address, const UrlParts& parts) {
    const std::string joined = transfer_url(parts);
    fuzz_require(addresses::is_web_address(joined), "the joined address is accepted");
    const UrlParts again = split_url(Text(joined));
    fuzz_require(again.host == parts.host && again.port == parts.port && again.path == parts.path &&
                     again.secure == parts.secure,
                 "host, port and path joined again read as before");
    check_written_authority(address, parts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const Text address = input.part(0);
    const std::string_view text = address.view();

    const UrlParts parts = split_url(address);
    const bool accepted = addresses::is_web_address(text);
    if (parts.malformed()) fuzz_require(!accepted, "the rule refuses a malformed authority");
    if (is_http_scheme(parts.scheme) && !holds_blank_or_control(text)) {
        fuzz_require(accepted == !parts.malformed(),
                     "for an http address, the rule refuses only what the reading does");
    }

    const std::string refusal = addresses::not_an_address(text);
    fuzz_require(refusal.find('\n') == std::string::npos, "a refusal is one line");
    const std::string bare = shown_text::quoted(text) + " is not an http or https address";
    if (!accepted && (parts.scheme.empty() || is_http_scheme(parts.scheme))) {
        fuzz_require(refusal.starts_with(bare + ": "), "a refusal names its reason");
    }
    if (accepted) check_joined_back(address, parts);
    return 0;
}
