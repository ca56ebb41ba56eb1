// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/transfer_report.h"

#include <cstdio>
#include <cstdlib>

#include "web/request_escape.h"

bool transfer_reports_on() {
    static const bool on = [] {
        const char* value = std::getenv("CHENGLAN_DEBUG");
        return value != nullptr && *value != '\0';
    }();
    return on;
}

std::string transfer_report(std::string_view url, FetchOutcome outcome, std::string_view reason,
                            std::size_t bytes_read) {
    std::string line = "chenglan: ";
    line += escape_request_bytes(url, false);
    line += ": ";
    line += outcome_name(outcome);
    line += ": ";
    line += escape_request_bytes(reason, false);
    line += " (";
    line += std::to_string(bytes_read);
    line += bytes_read == 1 ? " byte read)\n" : " bytes read)\n";
    return line;
}

void report_transfer(std::string_view url, FetchOutcome outcome, std::string_view reason,
                     std::size_t bytes_read) {
    if (!transfer_reports_on()) return;
    const std::string line = transfer_report(url, outcome, reason, bytes_read);
    // stdio locks the stream for the length of one call.
    static_cast<void>(std::fwrite(line.data(), 1, line.size(), stderr));
}
