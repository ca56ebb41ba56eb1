// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/addresses.h"

// The settings file's format, read exactly as written:
// - An optional UTF-8 byte-order mark at the very start is skipped.
// - Lines end with LF or CRLF; blanks (space, tab) at a line's ends do not
//   count.
// - An empty line, or one that begins with "#" or ";", is a comment.
// - A line "[name]" begins a section; only keys before the first section
//   count.
// - Every other line is "key=value": the key is the text before the first
//   "=", the value the text after it, neither with the blanks at its ends.
//   Keys are the options' names, in that letter case; other keys are passed
//   over.
// - A value that begins and ends with a double quote is the text between the
//   two. Nothing else in a value means anything: ";", ",", "\", "#" and
//   quotes stay as written.
// Whatever cannot be used as written is refused with a line naming the file
// and the key or line, never changed.
namespace settings_file {

struct Reading {
    // The two addresses the file gives; empty for one it does not give.
    addresses::GivenAddresses given;
    // One line (without line end) for each line of the file passed over.
    std::vector<std::string> refusals;
};

// What the file at `path`, holding `contents`, gives.
[[nodiscard]] Reading read_addresses(const std::string& path, std::string_view contents);

}  // namespace settings_file
