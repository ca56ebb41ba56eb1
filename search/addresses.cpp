// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/addresses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "search/shown_text.h"
#include "text/text_ops.h"
#include "web/url_parts.h"

namespace addresses {

namespace {

bool is_blank_or_control(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code <= 0x20 || code == 0x7F;
}

// The likeliest slip is an address typed without its scheme. Longer values
// get no suggestion: a refusal stays one short line however much was given.
std::string without_scheme(std::string_view value) {
    constexpr std::size_t longest_suggested = 80;
    std::string reason = "it does not begin with http:// or https://";
    const std::string meant = "http://" + std::string(value);
    // A host begins with a letter, a digit or the bracket of an IPv6 address;
    // "--version" given as a value is no address without its scheme.
    const bool host_first =
        !value.empty() &&
        (std::isalnum(static_cast<unsigned char>(value[0])) != 0 || value[0] == '[');
    if (host_first && value.size() <= longest_suggested && is_web_address(meant)) {
        reason += "; did you mean " + meant + "?";
    }
    return reason;
}

// Why `value` is no web address: the reason, or an empty text when the
// refusal itself says it all (a scheme other than http or https); nothing
// when it is one. The web layer's own reading of the address decides about
// its host and port, so that what is accepted here is fetched as written.
std::optional<std::string> address_problem(std::string_view value) {
    if (value.empty()) return "it is empty";
    if (std::any_of(value.begin(), value.end(), is_blank_or_control)) {
        return "it holds a blank or control byte";
    }
    const UrlParts parts = split_url(Text(value));
    if (parts.scheme.empty()) return without_scheme(value);
    if (!equal_ignoring_case(parts.scheme, "http") && !equal_ignoring_case(parts.scheme, "https")) {
        return "";
    }
    if (parts.malformed()) return std::string(fault_reason(parts.fault));
    return std::nullopt;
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
        if (is_web_address(value)) return Text(value);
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
        Text root(without_end_slashes(value));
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

bool is_web_address(std::string_view value) { return !address_problem(value).has_value(); }

std::string not_an_address(std::string_view value) {
    const std::optional<std::string> problem = address_problem(value);
    const std::string refusal = shown_text::quoted(value) + " is not an http or https address";
    return problem && !problem->empty() ? refusal + ": " + *problem : refusal;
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
