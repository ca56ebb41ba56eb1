// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/browser_check.h"

#include <algorithm>
#include <string>

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return out;
}

bool has_challenge_header(std::string_view header_text) {
    const std::string headers = lowered(header_text);
    for (std::size_t at = headers.find("cf-mitigated"); at != std::string::npos;
         at = headers.find("cf-mitigated", at + 1)) {
        // At the start of a line, as a header name.
        if (at != 0 && headers[at - 1] != '\n') continue;
        const std::size_t line_end = headers.find('\n', at);
        const std::string_view line = std::string_view(headers).substr(at, line_end - at);
        if (line.find("challenge") != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

bool is_browser_check(long status, std::string_view header_text, std::string_view body) {
    if (status != 403 && status != 503) return false;
    if (has_challenge_header(header_text)) return true;
    // The check's page names itself in its title; a few kilobytes hold it.
    const std::string head = lowered(body.substr(0, 8192));
    return head.find("<title>just a moment") != std::string::npos;
}
