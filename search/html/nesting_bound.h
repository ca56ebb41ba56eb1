// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The HTML parser looks through its whole stack of open elements at many
// start tags (is a <p> open? an <a>?), so a page that opens a hundred thousand
// <div>s and never closes them costs it time that grows with the square of
// their number. This pass reads the tags as a browser's tokenizer roughly
// would and drops the start tags (and their end tags) that would open
// elements deeper than `most_depth`; the text between them stays. Real pages
// never come near the bound: tags that close themselves (p, li, td, tr,
// option...) and void elements do not count towards it.
//
// Returns the page with those tags dropped, or nullopt when it drops none.
[[nodiscard]] std::optional<std::string> bound_nesting(std::string_view page,
                                                       std::size_t most_depth);
