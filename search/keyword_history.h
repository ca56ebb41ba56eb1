// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The keywords a person searched with, as the history file keeps them: UTF-8,
// one a line, most recent first, each once. A keyword is kept exactly as it
// was typed; in its line "\" stands as "\\", a line feed as "\n" and a
// carriage return as "\r", so that one line holds one keyword whatever it is.
namespace keyword_history {

// Most recent first, each once.
using Keywords = std::vector<std::string>;

inline constexpr std::size_t most_kept = 100;
// The longest line the file may hold, line end excluded. A keyword whose
// line would be longer is not kept: no one types that much to search.
inline constexpr std::size_t longest_line = 2048;
// Never read more than this: a kept history is far smaller.
inline constexpr std::size_t largest_file = most_kept * (longest_line + 1);

// `kept` after a search with `keyword`: it stands first, once, and the oldest
// beyond most_kept are dropped. The empty keyword, one that is not UTF-8 and
// one too long for its line leave `kept` as it is.
[[nodiscard]] Keywords with_searched(Keywords kept, std::string_view keyword);

// What a history file holds. `problem` says, in a few words, why the file is
// not one this program wrote (bytes that are not UTF-8, a zero byte, a line
// too long, an escape it does not write, too large); the keywords are then
// empty. Blank lines are passed over; a keyword written twice counts once.
struct Reading {
    Keywords keywords;
    std::string problem;
};
[[nodiscard]] Reading read(std::string_view file);

// The file that holds `keywords`.
[[nodiscard]] std::string file_text(const Keywords& keywords);

}  // namespace keyword_history
