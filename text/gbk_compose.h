// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace gbk_tables {

// A character followed by combining marks becomes the precomposed character
// that GBK holds for it, mark by mark, as far as GBK has one (u + U+0308 +
// U+0301 gives the one character of GBK A8B6). Nothing else changes: no mark
// moves past another and no complete character is traded for another, so
// every GBK character comes back as itself. Gives false, with `out` in an
// unspecified state, when nothing composes.
[[nodiscard]] bool compose(std::u16string_view units, std::u16string& out);

}  // namespace gbk_tables
