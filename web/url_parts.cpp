// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/url_parts.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <string>
#include <utility>

#include "text/text_ops.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_scheme_char(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool is_blank_or_control(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code <= 0x20 || code == 0x7F;
}

// The scheme's length without "://", or 0 when the address has no scheme.
std::size_t scheme_length(std::string_view url) {
    if (url.empty() || !is_ascii_letter(url.front())) return 0;
    std::size_t at = 1;
    while (at < url.size() && is_scheme_char(url[at])) ++at;
    return url.substr(at).starts_with("://") ? at : 0;
}

bool holds_bracket(std::string_view text) {
    return gbk_scan::find(text, "[") != npos || gbk_scan::find(text, "]") != npos;
}

// Where the authority ends ("/", "?", "#" or the end of the text) and where
// its last "@" stands (npos for none), found in one walk.
struct AuthorityBounds {
    std::size_t end = 0;
    std::size_t last_at = npos;
};

AuthorityBounds authority_bounds(std::string_view after_scheme) {
    AuthorityBounds bounds{after_scheme.size(), npos};
    for (std::size_t at = 0; at < after_scheme.size();
         at += gbk_scan::step(static_cast<unsigned char>(after_scheme[at]))) {
        const char c = after_scheme[at];
        if (c == '/' || c == '?' || c == '#') {
            bounds.end = at;
            break;
        }
        if (c == '@') bounds.last_at = at;
    }
    return bounds;
}

// The host and what follows it in the host and port: an IPv6 host runs to
// its closing bracket, any other host to its first ":".
struct HostReading {
    std::string_view host;
    std::string_view after_host;
    AuthorityFault fault = AuthorityFault::none;
};

// A zone ("%25eth0") names a network interface of this machine: it means
// nothing in a Host line, so no server could be asked for the page under it.
AuthorityFault ipv6_fault(std::string_view bracketed) {
    const std::string inside(bracketed.substr(1, bracketed.size() - 2));
    if (inside.find('%') != std::string::npos) return AuthorityFault::zone_id;
    in6_addr parsed{};
    if (inside.empty() || ::inet_pton(AF_INET6, inside.c_str(), &parsed) != 1) {
        return AuthorityFault::not_ipv6;
    }
    return AuthorityFault::none;
}

HostReading read_bracketed_host(std::string_view host_port) {
    const std::size_t close = gbk_scan::find(host_port, "]");
    if (close == npos) return {host_port, {}, AuthorityFault::bracket_not_closed};
    HostReading reading{host_port.substr(0, close + 1), host_port.substr(close + 1)};
    if (!reading.after_host.empty() && !reading.after_host.starts_with(':')) {
        reading.fault = AuthorityFault::text_after_bracket;
    } else {
        reading.fault = ipv6_fault(reading.host);
    }
    return reading;
}

HostReading read_named_host(std::string_view host_port) {
    const std::size_t colon = std::min(gbk_scan::find(host_port, ":"), host_port.size());
    HostReading reading{host_port.substr(0, colon), host_port.substr(colon)};
    if (reading.host.empty()) {
        reading.fault = AuthorityFault::no_host;
    } else if (holds_bracket(reading.host)) {
        reading.fault = AuthorityFault::stray_bracket;
    } else if (std::any_of(reading.host.begin(), reading.host.end(), is_blank_or_control)) {
        reading.fault = AuthorityFault::blank_in_host;
    }
    return reading;
}

// What is wrong with ":port" after a host; nothing for 1 to 65535 in
// decimal digits.
AuthorityFault port_fault(std::string_view after_host) {
    if (after_host.empty()) return AuthorityFault::none;
    const std::string_view digits = after_host.substr(1);
    if (digits.empty()) return AuthorityFault::empty_port;
    if (holds_bracket(digits)) return AuthorityFault::stray_bracket;
    if (digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return AuthorityFault::bad_port;
    }
    const int port = std::stoi(std::string(digits));
    return port >= 1 && port <= 65535 ? AuthorityFault::none : AuthorityFault::bad_port;
}

// A double-byte character whose second byte is no GBK trail byte (or is
// missing): stepping over it may have swallowed a ":" or "/" that a reader
// taking bytes one by one would see, so the two would read different hosts.
bool has_broken_character(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) < 0x80) continue;
        if (++at == text.size()) return true;
        const auto trail = static_cast<unsigned char>(text[at]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return true;
    }
    return false;
}

HostReading read_host(std::string_view host_port) {
    HostReading reading =
        host_port.starts_with('[') ? read_bracketed_host(host_port) : read_named_host(host_port);
    if (reading.fault == AuthorityFault::none) reading.fault = port_fault(reading.after_host);
    return reading;
}

// The port as the text after the last ":" reads, whether or not it is a
// good one: a malformed address still has parts, only no request goes out.
std::int32_t written_port(std::string_view after_host, bool secure) {
    const Text after(after_host);
    const int colon = find_last(after, ":");
    if (colon == -1) return secure ? 443 : 80;
    return to_int(middle(after, colon + 1));
}

Text path_of(std::string_view rest) {
    if (rest.starts_with('/')) return Text(rest);
    if (rest.starts_with('?')) return Text("/") + Text(rest);
    return Text("/");
}

void split_user_info(std::string_view user_info, UrlParts& parts) {
    const std::size_t colon = gbk_scan::find(user_info, ":");
    parts.user = Text(user_info.substr(0, colon));
    if (colon != npos) parts.password = Text(user_info.substr(colon + 1));
}

}  // namespace

std::string_view fault_reason(AuthorityFault fault) {
    switch (fault) {
        case AuthorityFault::none:
            return "";
        case AuthorityFault::no_host:
            return "it has no host";
        case AuthorityFault::bracket_not_closed:
            return "a bracket is not closed";
        case AuthorityFault::text_after_bracket:
            return "only a port may follow the IPv6 host's closing bracket";
        case AuthorityFault::stray_bracket:
            return "brackets stand only around an IPv6 host";
        case AuthorityFault::not_ipv6:
            return "the host in brackets is not an IPv6 address";
        case AuthorityFault::zone_id:
            return "an IPv6 zone id cannot be used";
        case AuthorityFault::blank_in_host:
            return "the host holds a blank or control byte";
        case AuthorityFault::empty_port:
            return "no port follows the \":\"";
        case AuthorityFault::bad_port:
            return "the port is not a number from 1 to 65535";
        case AuthorityFault::broken_character:
            return "the host or user name holds a broken GBK character";
    }
    return "";
}

UrlParts split_url(const Text& url) {
    const std::string_view text = url.view();
    UrlParts parts;
    const std::size_t scheme = scheme_length(text);
    parts.scheme = Text(text.substr(0, scheme));
    parts.secure = is_secure_address(url);

    const std::string_view after_scheme = text.substr(scheme == 0 ? 0 : scheme + 3);
    const AuthorityBounds bounds = authority_bounds(after_scheme);
    std::string_view host_port = after_scheme.substr(0, bounds.end);
    if (bounds.last_at != npos) {
        split_user_info(after_scheme.substr(0, bounds.last_at), parts);
        host_port.remove_prefix(bounds.last_at + 1);
    }

    const HostReading reading = read_host(host_port);
    const bool broken = has_broken_character(after_scheme.substr(0, bounds.end));
    parts.host_and_port = to_lower(Text(host_port));
    parts.host = left(parts.host_and_port, static_cast<int>(reading.host.size()));
    parts.port = written_port(reading.after_host, parts.secure);
    parts.path = path_of(after_scheme.substr(bounds.end));
    parts.fault = broken ? AuthorityFault::broken_character : reading.fault;
    return parts;
}

Text url_host(const Text& url, bool keep_port) {
    UrlParts parts = split_url(url);
    return keep_port ? std::move(parts.host_and_port) : std::move(parts.host);
}

std::int32_t url_port(const Text& url) { return split_url(url).port; }

Text url_path(const Text& url) { return split_url(url).path; }

bool is_secure_address(const Text& url) { return starts_with_ignoring_case(url, "https"); }
