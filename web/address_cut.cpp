// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/address_cut.h"

#include "text/text_ops.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_scheme_char(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The length of the character at `byte` in an address written in `code`.
std::size_t step(char byte, AddressCode code) {
    return code == AddressCode::gbk ? gbk_scan::step(static_cast<unsigned char>(byte)) : 1;
}

}  // namespace

std::size_t find_in_address(std::string_view text, char what, AddressCode code) {
    for (std::size_t at = 0; at < text.size(); at += step(text[at], code)) {
        if (text[at] == what) return at;
    }
    return npos;
}

std::size_t scheme_end(std::string_view text) {
    if (text.empty() || !is_ascii_letter(text.front())) return npos;
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] == ':') return at;
        if (!is_scheme_char(text[at])) return npos;
    }
    return npos;
}

std::string_view scheme_of(std::string_view text) {
    const std::size_t end = scheme_end(text);
    return end == npos ? std::string_view() : text.substr(0, end);
}

bool scheme_is(std::string_view text, std::string_view lower_case_scheme) {
    const std::string_view scheme = scheme_of(text);
    if (scheme.size() != lower_case_scheme.size()) return false;
    for (std::size_t at = 0; at < scheme.size(); ++at) {
        if (lower_ascii(scheme[at]) != lower_case_scheme[at]) return false;
    }
    return true;
}

AddressCut cut_authority_at(std::string_view text, std::size_t at, AddressCode code) {
    AddressCut cut;
    const std::string_view authority_on = text.substr(at);
    std::size_t end = authority_on.size();
    std::size_t last_at = npos;
    for (std::size_t i = 0; i < authority_on.size(); i += step(authority_on[i], code)) {
        const char c = authority_on[i];
        if (c == '/' || c == '?' || c == '#') {
            end = i;
            break;
        }
        if (c == '@') last_at = i;
    }
    cut.authority_at = at;
    cut.authority_end = at + end;
    cut.host_port = authority_on.substr(0, end);
    cut.rest = authority_on.substr(end);
    if (last_at != npos) {
        cut.has_user_info = true;
        cut.user_info = authority_on.substr(0, last_at);
        cut.host_port.remove_prefix(last_at + 1);
    }
    return cut;
}

AddressCut cut_web_address(std::string_view text, AddressCode code) {
    const std::size_t colon = scheme_end(text);
    const bool has_scheme = colon != npos && text.substr(colon).starts_with("://");
    AddressCut cut = cut_authority_at(text, has_scheme ? colon + 3 : 0, code);
    if (has_scheme) cut.scheme = text.substr(0, colon);
    return cut;
}
