// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The code points of a Unicode block, as .NET names it after "Is" in
// \p{IsCyrillic}, written as the ranges of a PCRE2 character class without
// its brackets ("\x{400}-\x{4FF}"). The ranges come from ICU's block data,
// which matches names loosely (case, "-", "_" and spaces aside), so .NET's
// "Latin-1Supplement" and "GreekandCoptic" find the blocks ICU calls
// Latin_1_Supplement and Greek_And_Coptic.
//
// `outside` gives every other code point instead, for \P{...} inside a class.
// Surrogate code points are left out: UTF-8 text never holds one, and PCRE2
// refuses them in a Unicode pattern. nullopt when ICU knows no such block or
// nothing but surrogates is left.
[[nodiscard]] std::optional<std::string> unicode_block_ranges(std::string_view block_name,
                                                              bool outside = false);
