// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The reading of an address against a plain reading of its own, and against
// itself once joined back: an ASCII address is cut the way RFC 3986's
// appendix B cuts it, with no stepping over characters; an address read
// without fault, written again from its parts, reads the same; a shown
// address carries no password, and a Referer no user information.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "text/text_ops.h"
#include "web/url_parts.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool all_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Host and port of an ASCII address read byte by byte: after "scheme://"
// (when the address starts with one), up to the first "/", "?" or "#",
// after the last "@", up to the first ":" (or the closing bracket).
struct PlainReading {
    std::string host;
    std::string port_text;
};

PlainReading plain_reading(std::string_view url) {
    const std::size_t separator = url.find("://");
    if (separator != npos && separator > 0 &&
        url.substr(0, separator)
                .find_first_not_of(
                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") == npos &&
        std::isalpha(static_cast<unsigned char>(url[0])) != 0) {
        url.remove_prefix(separator + 3);
    }
    url = url.substr(0, url.find_first_of("/?#"));
    if (const std::size_t at = url.rfind('@'); at != npos) url.remove_prefix(at + 1);
    const std::size_t host_end = url.starts_with('[') ? url.find(']') + 1 : url.find(':');
    PlainReading reading{std::string(url.substr(0, host_end)), {}};
    if (host_end != npos && host_end < url.size()) reading.port_text = url.substr(host_end + 1);
    for (char& c : reading.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return reading;
}

void check_plain_reading(const Text& url, const UrlParts& parts) {
    if (parts.malformed() || !all_ascii(url.view())) return;
    const PlainReading plain = plain_reading(url.view());
    fuzz_require(parts.host == Text(plain.host), "the host is the one a plain reading finds");
    fuzz_require(parts.port_written == !plain.port_text.empty(), "a port is written or not");
    if (parts.port_written) {
        fuzz_require(std::to_string(parts.port) == std::to_string(std::stoi(plain.port_text)),
                     "the port is the number written");
    } else {
        fuzz_require(parts.port == (parts.secure ? 443 : 80), "no port written: the scheme's own");
    }
}

std::string joined(const UrlParts& parts, bool with_user_info) {
    std::string address = parts.secure ? "https://" : "http://";
    if (with_user_info && (!parts.user.empty() || !parts.password.empty())) {
        address += parts.user.str() + ":" + parts.password.str() + "@";
    }
    address += parts.host.str();
    if (parts.port_written) address += ":" + std::to_string(parts.port);
    return address + parts.path.str();
}

void check_joined_back(const UrlParts& parts) {
    if (parts.malformed()) return;
    const UrlParts again = split_url(Text(joined(parts, true)));
    fuzz_require(!again.malformed() && again.host == parts.host && again.port == parts.port &&
                     again.path == parts.path && again.secure == parts.secure &&
                     again.user == parts.user && again.password == parts.password,
                 "an address read without fault, joined back, reads the same");
}

void check_shown_forms(const Text& url, const UrlParts& parts) {
    const UrlParts shown = split_url(shown_address(url));
    if (!parts.password.empty()) {
        fuzz_require(shown.password == Text("****"), "a shown address masks its password");
    }
    fuzz_require(shown.path == parts.path && shown.user == parts.user,
                 "masking changes nothing but the password");
    // Only an address that is fetched is shown as a page or goes into a
    // Referer. (A broken character in the password is gone once masked.)
    if (parts.malformed()) return;
    fuzz_require(!shown.malformed() && shown.host == parts.host && shown.port == parts.port,
                 "a shown address names the same host and port");
    const UrlParts bare = split_url(without_user_info(url));
    fuzz_require(bare.user.empty() && bare.password.empty(), "a Referer has no user information");
    fuzz_require(bare.host == parts.host && bare.port == parts.port && bare.path == parts.path,
                 "without its user information an address names the same page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const Text url = input.part(0);
    const UrlParts parts = split_url(url);
    fuzz_require(parts.path.view().starts_with("/"), "the path begins with a slash");
    if (!parts.malformed()) {
        fuzz_require(all_ascii(parts.host.view()), "a host that is read is ASCII");
        fuzz_require(to_lower(parts.host) == parts.host, "the host is lower-cased");
    }
    check_plain_reading(url, parts);
    check_joined_back(parts);
    check_shown_forms(url, parts);
    return 0;
}
