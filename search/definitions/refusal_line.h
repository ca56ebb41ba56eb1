// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace definitions {

// A refusal is cut to about this many bytes: a key or a value quoted in it
// may be as long as the file.
inline constexpr std::size_t longest_refusal = 600;

// "FILE:LINE: reason", or "FILE: reason" for line 0, on one line: a file's
// name and a key from it may hold anything, so control characters become "?"
// and a refusal longer than longest_refusal is cut at a character's start,
// "…" after it.
[[nodiscard]] std::string refusal_line(std::string_view file, int line, std::string_view reason);

// `text` with its control characters (C0, DEL, C1) made "?", for a line on a
// terminal.
[[nodiscard]] std::string without_controls(std::string_view text);

// The system's words for an errno value.
[[nodiscard]] std::string error_text(int error);

}  // namespace definitions
