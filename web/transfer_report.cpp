// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/transfer_report.h"

#include <cstdio>

#include "web/curl_session.h"
#include "web/request_escape.h"
#include "web/url_parts.h"

namespace {

// "chenglan: ADDRESS: HOW: WHY", without a line end.
std::string report_start(std::string_view address, std::string_view how, std::string_view reason) {
    // The line end is left to each caller, which appends a byte count or a bare "\n".
    std::string line = "chenglan: ";
    // The address is shown, never its password.
    line += escape_request_bytes(shown_address(Text(address)).view(), false);
    line += ": ";
    // `how` goes in unescaped, unlike the address and the reason; the callers here pass constant
    // words such as past_limit_word.
    line += how;
    line += ": ";
    // Spaces stay as they are, so transport wording stays readable while a CR or LF becomes "%0D"
    // or "%0A".
    line += escape_request_bytes(reason, false);
    return line;
}

}  // namespace

// Reads the flag from the settings in force at each call.
bool transfer_reports_on() { return web_settings()->report_transfers; }

void write_report_line(std::string_view line) {
    // stdio locks the stream for the length of one call.
    static_cast<void>(std::fwrite(line.data(), 1, line.size(), stderr));
}

std::string transfer_report(std::string_view address, std::string_view how, std::string_view reason,
                            std::size_t bytes_read) {
    std::string line = report_start(address, how, reason);
    line += " (";
    line += std::to_string(bytes_read);
    // Only exactly one byte takes the singular: 0 gives "(0 bytes read)", 1 gives "(1 byte read)".
    line += bytes_read == 1 ? " byte read)\n" : " bytes read)\n";
    return line;
}

void report_transfer(std::string_view address, std::string_view how, std::string_view reason,
                     std::size_t bytes_read) {
    // The line is built only when reports are on.
    if (transfer_reports_on()) write_report_line(transfer_report(address, how, reason, bytes_read));
}

std::string past_limit_report(std::string_view address, std::chrono::milliseconds limit) {
    // A limit of 1500 ms gives the reason "no whole answer within 1500 ms", with no byte count.
    return report_start(address, past_limit_word,
                        "no whole answer within " + std::to_string(limit.count()) + " ms") +
           "\n";
}

void report_past_limit(std::string_view address, std::chrono::milliseconds limit) {
    if (transfer_reports_on()) write_report_line(past_limit_report(address, limit));
}

std::string unknown_charset_report(std::string_view address, std::string_view label,
                                   std::string_view read_as) {
    // A label "x-foo" read as UTF-8 gives the reason "\"x-foo\", read as UTF-8"; report_start
    // escapes any control bytes in the label.
    std::string reason = "\"";
    reason.append(label);
    reason.append("\", read as ");
    reason.append(read_as);
    return report_start(address, unknown_charset_word, reason) + "\n";
}

void report_unknown_charset(std::string_view address, std::string_view label,
                            std::string_view read_as) {
    if (transfer_reports_on()) write_report_line(unknown_charset_report(address, label, read_as));
}
