// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/addresses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "search/shown_text.h"
#include "text/percent.h"
#include "text/text_ops.h"
#include "web/url_parts.h"

namespace addresses {

namespace {

// The likeliest slip is an address typed without its scheme, which a refusal
// then offers with one. Longer values get none: a refusal stays one short
// line however much was given.
std::string meant_address(std::string_view value) {
    constexpr std::size_t longest_suggested = 80;
    const std::string meant = "http://" + std::string(value);
    // A host begins with a letter, a digit or the bracket of an IPv6 address;
    // "--version" given as a value is no address without its scheme.
    const bool host_first =
        !value.empty() &&
        (std::isalnum(static_cast<unsigned char>(value[0])) != 0 || value[0] == '[');
    if (!host_first || value.size() > longest_suggested || !is_web_address(meant)) return {};
    return shown_address(Text(meant), AddressCode::utf8).str();
}

AddressFault fault_of(AuthorityFault fault) {
    switch (fault) {
        case AuthorityFault::none:
            return AddressFault::none;
        case AuthorityFault::other_scheme:
            return AddressFault::other_scheme;
        case AuthorityFault::blank_or_control:
            return AddressFault::blank_or_control;
        case AuthorityFault::no_host:
            return AddressFault::no_host;
        case AuthorityFault::bracket_not_closed:
        case AuthorityFault::text_after_bracket:
        case AuthorityFault::stray_bracket:
        case AuthorityFault::not_ipv6:
        case AuthorityFault::zone_id:
            return AddressFault::bad_ipv6_host;
        case AuthorityFault::empty_port:
        case AuthorityFault::bad_port:
            return AddressFault::bad_port;
        case AuthorityFault::broken_character:
            return AddressFault::broken_character;
        case AuthorityFault::bad_international_host:
            return AddressFault::bad_international_host;
    }
    return AddressFault::none;
}

// The reason that follows "is not an http or https address: ", empty when
// the refusal says it all (a scheme other than http or https).
std::string reason_in_english(const AddressCheck& check) {
    switch (check.fault) {
        case AddressFault::none:
        case AddressFault::other_scheme:
            return {};
        case AddressFault::empty:
            return "it is empty";
        case AddressFault::no_scheme: {
            std::string reason = "it does not begin with http:// or https://";
            if (!check.meant.empty()) reason += "; did you mean " + check.meant + "?";
            return reason;
        }
        case AddressFault::blank_or_control:
        case AddressFault::no_host:
        case AddressFault::bad_ipv6_host:
        case AddressFault::bad_port:
        case AddressFault::broken_character:
        case AddressFault::bad_international_host:
            break;
    }
    return std::string(fault_reason(check.reading));
}

bool beyond_ascii(unsigned char byte) { return byte >= 0x80; }

// A web address as the program keeps it: in ASCII, so that no later reading
// takes its UTF-8 for GBK. A host beyond ASCII is given in its IDNA form, and
// every other byte beyond ASCII percent-encoded, as a request sends it.
std::string in_ascii(const std::string& address) {
    if (std::none_of(address.begin(), address.end(),
                     [](char c) { return beyond_ascii(static_cast<unsigned char>(c)); })) {
        return address;
    }
    const UrlParts parts = split_url(Text(address), AddressCode::utf8);
    std::string ascii = parts.scheme.str() + "://";
    // The "user:password@" part as written; its bytes beyond ASCII are
    // percent-encoded below.
    if (const AddressCut cut = cut_web_address(address, AddressCode::utf8); cut.has_user_info) {
        ascii += cut.user_info;
        ascii += '@';
    }
    ascii += parts.host.str();
    if (parts.port_written) {
        // Appended in two steps: GCC 12 at -O3 takes `":" + std::string`
        // for an overlapping copy.
        ascii += ':';
        ascii += std::to_string(parts.port);
    }
    ascii += parts.path.str();
    return percent_escaped(ascii, beyond_ascii);
}

// Which of the two addresses, under which names.
struct AddressKind {
    const char* key;
    const char* variable;
};

constexpr AddressKind search_root_kind{search_root_key, search_root_variable};
constexpr AddressKind notice_page_kind{notice_page_key, notice_page_variable};

std::string source_of(const GivenAddresses& given, const AddressKind& kind) {
    switch (given.origin) {
        case Origin::command_line:
            return std::string("option --") + kind.key;
        case Origin::environment:
            return kind.variable;
        case Origin::settings_file:
            return std::string(kind.key) + " in " + shown_text::quoted(given.file);
    }
    return kind.key;
}

std::string refusal(const GivenAddresses& given, const AddressKind& kind, std::string_view value) {
    return "chenglan: ignored " + source_of(given, kind) + ": " + not_an_address(value);
}

std::string without_end_slashes(std::string address) {
    while (address.ends_with('/')) address.pop_back();
    return address;
}

Text choose_notice_page(const std::vector<GivenAddresses>& given,
                        std::vector<std::string>& refusals) {
    for (const GivenAddresses& source : given) {
        const std::string& value = source.notice_page;
        if (value.empty()) continue;
        if (is_web_address(value)) return Text(in_ascii(value));
        refusals.push_back(refusal(source, notice_page_kind, value));
    }
    return Text(notice_page);
}

// The web addresses among one place's roots, each once; the others refused.
std::vector<Text> usable_roots(const GivenAddresses& source, std::vector<std::string>& refusals) {
    std::vector<Text> roots;
    for (const std::string& value : source.search_roots) {
        if (!is_web_address(value)) {
            refusals.push_back(refusal(source, search_root_kind, value));
            continue;
        }
        Text root(without_end_slashes(in_ascii(value)));
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(std::move(root));
        }
    }
    return roots;
}

std::vector<Text> choose_search_roots(const std::vector<GivenAddresses>& given,
                                      std::vector<std::string>& refusals) {
    for (const GivenAddresses& source : given) {
        std::vector<Text> roots = usable_roots(source, refusals);
        if (!roots.empty()) return roots;
    }
    return {Text(search_root)};
}

std::string from_variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

// The web layer's own reading of the address decides, so that what is
// accepted here is fetched as written. Values come from outside the program
// in UTF-8.
AddressCheck check_address(std::string_view value) {
    AddressCheck check;
    check.shown = shown_text::quoted(shown_address(Text(value), AddressCode::utf8).view());
    if (value.empty()) {
        check.fault = AddressFault::empty;
        return check;
    }
    const UrlParts parts = split_url(Text(value), AddressCode::utf8);
    check.reading = parts.fault;
    if (parts.fault == AuthorityFault::blank_or_control) {
        check.fault = AddressFault::blank_or_control;
    } else if (parts.scheme.empty()) {
        check.fault = AddressFault::no_scheme;
        check.meant = meant_address(value);
    } else {
        check.fault = fault_of(parts.fault);
    }
    return check;
}

bool is_web_address(std::string_view value) {
    return check_address(value).fault == AddressFault::none;
}

std::string not_an_address(std::string_view value) {
    const AddressCheck check = check_address(value);
    std::string refusal = check.shown + " is not an http or https address";
    const std::string reason = reason_in_english(check);
    if (!reason.empty()) refusal += ": " + reason;
    return refusal;
}

std::vector<std::string> split_roots(std::string_view value) {
    std::vector<std::string> roots;
    constexpr std::string_view blanks = " \t";
    for (std::size_t start = value.find_first_not_of(blanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(value.find_first_of(blanks, start), value.size());
        roots.emplace_back(value.substr(start, end - start));
        start = value.find_first_not_of(blanks, end);
    }
    return roots;
}

std::string joined_roots(const std::vector<std::string>& roots) {
    std::string value;
    for (const std::string& root : roots) {
        if (!value.empty()) value += ' ';
        value += root;
    }
    return value;
}

GivenAddresses from_environment() {
    return {.origin = Origin::environment,
            .file = {},
            .search_roots = split_roots(from_variable(search_root_variable)),
            .notice_page = from_variable(notice_page_variable)};
}

AddressesInUse choose_addresses(const std::vector<GivenAddresses>& given) {
    AddressesInUse in_use;
    in_use.search_roots = choose_search_roots(given, in_use.refusals);
    in_use.notice_page = choose_notice_page(given, in_use.refusals);
    return in_use;
}

}  // namespace addresses
