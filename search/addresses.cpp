// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/addresses.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace addresses {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
}

bool is_blank_or_control(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code <= 0x20 || code == 0x7F;
}

// A port as written after a host: 1 to 65535 in decimal digits.
bool is_port(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const int port = std::stoi(std::string(digits));
    return port >= 1 && port <= 65535;
}

// What is wrong with a bracketed host ("[...]", brackets included); nothing
// when it is an IPv6 address the web layer can reach. A zone ("%25eth0")
// names a network interface of this machine: it means nothing in a Host
// line, so no server could be asked for the page under it.
std::optional<std::string> bracketed_host_problem(std::string_view host) {
    const std::string_view inside = host.substr(1, host.size() - 2);
    if (inside.find('%') != std::string_view::npos) return "an IPv6 zone id cannot be used";
    in6_addr parsed{};
    if (inside.empty() || ::inet_pton(AF_INET6, std::string(inside).c_str(), &parsed) != 1) {
        return "the host in brackets is not an IPv6 address";
    }
    return std::nullopt;
}

// Why the host and optional port after any "user:password@" cannot be
// fetched: an empty text when they are no address at all, the reason when
// they are one the web layer cannot use, nothing when they can be fetched.
// An IPv6 host stands in brackets, and brackets stand nowhere else.
std::optional<std::string> host_and_port_problem(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::size_t host_end = 0;
    if (authority.starts_with('[')) {
        host_end = authority.find(']');
        if (host_end == std::string_view::npos) return "a bracket is not closed";
        ++host_end;
    } else {
        host_end = std::min(authority.find(':'), authority.size());
        if (host_end == 0) return "";
    }
    const std::string_view host = authority.substr(0, host_end);
    const std::string_view rest = authority.substr(host_end);
    if (!rest.empty() && !(rest.starts_with(':') && is_port(rest.substr(1)))) return "";
    if (host.starts_with('[')) return bracketed_host_problem(host);
    if (authority.find_first_of("[]") != std::string_view::npos) {
        return "brackets stand only around an IPv6 host";
    }
    return std::nullopt;
}

// As host_and_port_problem, for the whole value.
std::optional<std::string> address_problem(std::string_view value) {
    if (std::any_of(value.begin(), value.end(), is_blank_or_control)) return "";
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (!starts_with_ignoring_case(value, scheme)) continue;
        const std::string_view rest = value.substr(scheme.size());
        return host_and_port_problem(rest.substr(0, rest.find_first_of("/?#")));
    }
    return "";
}

// Which of the two addresses, under which names.
struct AddressKind {
    const char* key;
    const char* variable;
    const char* fixed;
    std::string GivenAddresses::*field;
};

constexpr AddressKind search_root_kind{search_root_key, search_root_variable, search_root,
                                       &GivenAddresses::search_root};
constexpr AddressKind notice_page_kind{notice_page_key, notice_page_variable, notice_page,
                                       &GivenAddresses::notice_page};

std::string source_of(const GivenAddresses& given, const AddressKind& kind) {
    switch (given.origin) {
        case Origin::command_line:
            return std::string("option --") + kind.key;
        case Origin::environment:
            return kind.variable;
        case Origin::settings_file:
            return std::string(kind.key) + " in " + given.file;
    }
    return kind.key;
}

std::string refusal(const GivenAddresses& given, const AddressKind& kind) {
    return "chenglan: ignored " + source_of(given, kind) + ": " + not_an_address(given.*kind.field);
}

std::string without_end_slashes(std::string address) {
    while (address.ends_with('/')) address.pop_back();
    return address;
}

Text choose(const std::vector<GivenAddresses>& given, const AddressKind& kind,
            std::vector<std::string>& refusals) {
    for (const GivenAddresses& source : given) {
        const std::string& value = source.*kind.field;
        if (value.empty()) continue;
        if (is_web_address(value)) return Text(value);
        refusals.push_back(refusal(source, kind));
    }
    return Text(kind.fixed);
}

std::string from_variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool is_web_address(std::string_view value) { return !address_problem(value).has_value(); }

std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char byte : value) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7F) {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", code);
            out += escaped.data();
        } else {
            out += byte;
        }
    }
    return out + "\"";
}

std::string not_an_address(std::string_view value) {
    const std::optional<std::string> problem = address_problem(value);
    const std::string refusal = quoted(value) + " is not an http or https address";
    return problem && !problem->empty() ? refusal + ": " + *problem : refusal;
}

GivenAddresses from_environment() {
    return {.origin = Origin::environment,
            .file = {},
            .search_root = from_variable(search_root_variable),
            .notice_page = from_variable(notice_page_variable)};
}

AddressesInUse choose_addresses(const std::vector<GivenAddresses>& given) {
    AddressesInUse in_use;
    in_use.search_root =
        Text(without_end_slashes(choose(given, search_root_kind, in_use.refusals).str()));
    in_use.notice_page = choose(given, notice_page_kind, in_use.refusals);
    return in_use;
}

}  // namespace addresses
