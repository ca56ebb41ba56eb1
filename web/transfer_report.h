// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// Diagnostics on demand: with CHENGLAN_DEBUG set and not empty, every
// transfer that does not end answered, or is answered with an HTTP error
// status, leaves one line on standard error. Without it nothing is written.
// The words for how a transfer ended are those the manual pages list: the
// names of outcome_name (fetch_outcome.h), http_error_word and
// past_limit_word.

// How the line names an answer with an HTTP error status; the status line
// says which.
inline constexpr std::string_view http_error_word = "HTTP error";
// How the line names a reading that its caller stopped waiting for.
inline constexpr std::string_view past_limit_word = "past its limit";

// Whether CHENGLAN_DEBUG asked for the lines, as main read it into the web
// settings in force (curl_session.h); any thread may ask.
[[nodiscard]] bool transfer_reports_on();

// Writes `line`, which ends in "\n", to standard error in one write: lines of
// other threads never cut into it. For a line of the same kind made above
// the transfers; its caller asks transfer_reports_on() first.
void write_report_line(std::string_view line);

// The line for one transfer, ending in "\n": the address as its caller wrote
// it (its password masked), how the transfer ended, the transport's own words for why, and how many
// bytes (head and body) came in. Control bytes in the address and the text
// are escaped, so the line stays one line.
[[nodiscard]] std::string transfer_report(std::string_view address, std::string_view how,
                                          std::string_view reason, std::size_t bytes_read);

// Writes the line for one transfer to standard error when the lines are
// asked for. One write per line: lines of transfers on other threads never
// cut into it.
void report_transfer(std::string_view address, std::string_view how, std::string_view reason,
                     std::size_t bytes_read);

// The line for a reading of `address` that its caller gave up waiting for
// after `limit`: past_limit_word, without a count of bytes, since the
// transfer goes on (and writes a line of its own should it then end without
// a whole answer).
[[nodiscard]] std::string past_limit_report(std::string_view address,
                                            std::chrono::milliseconds limit);

// Writes past_limit_report's line when the lines are asked for. Any thread.
void report_past_limit(std::string_view address, std::chrono::milliseconds limit);

// How the line names a page whose charset label names no charset known here.
inline constexpr std::string_view unknown_charset_word = "unknown charset";

// The line for the page of `address` that named its charset `label`, which
// is unknown here, so that the page is read in `read_as`: the next charset
// it names, or UTF-8.
[[nodiscard]] std::string unknown_charset_report(std::string_view address, std::string_view label,
                                                 std::string_view read_as);

// Writes unknown_charset_report's line when the lines are asked for. Any
// thread.
void report_unknown_charset(std::string_view address, std::string_view label,
                            std::string_view read_as);
