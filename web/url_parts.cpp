// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/url_parts.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <optional>
#include <string>

#include "text/codepage.h"
#include "text/text_ops.h"
#include "web/idna_host.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_blank_or_control(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code <= 0x20 || code == 0x7F;
}

bool beyond_ascii(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

bool holds_bracket(std::string_view text, AddressCode code) {
    return find_in_address(text, '[', code) != npos || find_in_address(text, ']', code) != npos;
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

HostReading read_bracketed_host(std::string_view host_port, AddressCode code) {
    const std::size_t close = find_in_address(host_port, ']', code);
    if (close == npos) return {host_port, {}, AuthorityFault::bracket_not_closed};
    HostReading reading{host_port.substr(0, close + 1), host_port.substr(close + 1)};
    if (!reading.after_host.empty() && !reading.after_host.starts_with(':')) {
        reading.fault = AuthorityFault::text_after_bracket;
    } else {
        reading.fault = ipv6_fault(reading.host);
    }
    return reading;
}

HostReading read_named_host(std::string_view host_port, AddressCode code) {
    const std::size_t colon = std::min(find_in_address(host_port, ':', code), host_port.size());
    HostReading reading{host_port.substr(0, colon), host_port.substr(colon)};
    if (reading.host.empty()) {
        reading.fault = AuthorityFault::no_host;
    } else if (holds_bracket(reading.host, code)) {
        reading.fault = AuthorityFault::stray_bracket;
    }
    return reading;
}

// What is wrong with ":port" after a host; nothing for 1 to 65535 in
// decimal digits.
AuthorityFault port_fault(std::string_view after_host, AddressCode code) {
    if (after_host.empty()) return AuthorityFault::none;
    const std::string_view digits = after_host.substr(1);
    if (digits.empty()) return AuthorityFault::empty_port;
    if (holds_bracket(digits, code)) return AuthorityFault::stray_bracket;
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
        if (!beyond_ascii(text[at])) continue;
        if (++at == text.size()) return true;
        const auto trail = static_cast<unsigned char>(text[at]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return true;
    }
    return false;
}

HostReading read_host(std::string_view host_port, AddressCode code) {
    HostReading reading = host_port.starts_with('[') ? read_bracketed_host(host_port, code)
                                                     : read_named_host(host_port, code);
    if (reading.fault == AuthorityFault::none) reading.fault = port_fault(reading.after_host, code);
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

void split_user_info(std::string_view user_info, AddressCode code, UrlParts& parts) {
    const std::size_t colon = find_in_address(user_info, ':', code);
    parts.user = Text(user_info.substr(0, colon));
    if (colon != npos) parts.password = Text(user_info.substr(colon + 1));
}

// The host a connection names: lower-cased, and in its IDNA form when it is
// written beyond ASCII; nothing when it has no such form.
std::optional<Text> connection_host(std::string_view host, AddressCode code) {
    if (std::none_of(host.begin(), host.end(), beyond_ascii)) return to_lower(Text(host));
    const Text utf8 = code == AddressCode::gbk ? gbk_to_utf8(Text(host)) : Text(host);
    std::optional<std::string> ascii = idna_host(utf8.view());
    if (!ascii) return std::nullopt;
    return Text(std::move(*ascii));
}

// What keeps the whole address from being read as an http or https address,
// before its authority is read.
AuthorityFault address_fault(std::string_view text, const AddressCut& cut, AddressCode code) {
    if (std::any_of(text.begin(), text.end(), is_blank_or_control)) {
        return AuthorityFault::blank_or_control;
    }
    if (!cut.scheme.empty() && !equal_ignoring_case(Text(cut.scheme), "http") &&
        !equal_ignoring_case(Text(cut.scheme), "https")) {
        return AuthorityFault::other_scheme;
    }
    const std::string_view authority =
        text.substr(cut.authority_at, cut.authority_end - cut.authority_at);
    if (code == AddressCode::gbk && has_broken_character(authority)) {
        return AuthorityFault::broken_character;
    }
    return AuthorityFault::none;
}

}  // namespace

std::string_view fault_reason(AuthorityFault fault) {
    switch (fault) {
        case AuthorityFault::none:
            return "";
        case AuthorityFault::other_scheme:
            return "its scheme is not http or https";
        case AuthorityFault::blank_or_control:
            return "it holds a blank or control byte";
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
        case AuthorityFault::empty_port:
            return "no port follows the \":\"";
        case AuthorityFault::bad_port:
            return "the port is not a number from 1 to 65535";
        case AuthorityFault::broken_character:
            return "the host or user name holds a broken GBK character";
        case AuthorityFault::bad_international_host:
            return "the host is no valid international domain name";
    }
    return "";
}

UrlParts split_url(const Text& url, AddressCode code) {
    const std::string_view text = url.view();
    const AddressCut cut = cut_web_address(text, code);
    UrlParts parts;
    parts.scheme = Text(cut.scheme);
    parts.secure = equal_ignoring_case(parts.scheme, "https");
    if (cut.has_user_info) split_user_info(cut.user_info, code, parts);

    const HostReading reading = read_host(cut.host_port, code);
    parts.port = written_port(reading.after_host, parts.secure);
    parts.port_written = !reading.after_host.empty();
    parts.path = path_of(cut.rest);
    parts.fault = address_fault(text, cut, code);
    if (parts.fault == AuthorityFault::none) parts.fault = reading.fault;
    if (parts.fault == AuthorityFault::none) {
        if (std::optional<Text> host = connection_host(reading.host, code)) {
            parts.host = std::move(*host);
        } else {
            parts.fault = AuthorityFault::bad_international_host;
        }
    }
    if (parts.malformed()) parts.host = to_lower(Text(reading.host));
    return parts;
}

Text shown_address(const Text& url, AddressCode code) {
    const AddressCut cut = cut_web_address(url.view(), code);
    const std::size_t colon = find_in_address(cut.user_info, ':', code);
    if (!cut.has_user_info || colon == npos) return url;
    const std::string_view text = url.view();
    const std::size_t password_at = cut.authority_at + colon + 1;
    const std::size_t password_end = cut.authority_at + cut.user_info.size();
    return Text(std::string(text.substr(0, password_at)) + "****" +
                std::string(text.substr(password_end)));
}

Text without_user_info(const Text& url, AddressCode code) {
    const AddressCut cut = cut_web_address(url.view(), code);
    if (!cut.has_user_info) return url;
    const std::string_view text = url.view();
    return Text(std::string(text.substr(0, cut.authority_at)) +
                std::string(text.substr(cut.authority_at + cut.user_info.size() + 1)));
}
