// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that came from outside (a settings file's line, a value), quoted for
// a message on a terminal: short, on one line, and unable to steer the
// terminal.
namespace shown_text {

// At most this many characters of the text are shown; a longer one is cut
// there, and "…" follows the closing quote.
inline constexpr std::size_t most_characters = 80;

// `text` between double quotes. Printable UTF-8 stays as written, but for
// "\" and the double quote, shown as "\\" and "\"" so that the text can
// neither fake an escape nor end the quotation early; every byte of anything
// else (C0 controls, DEL, C1 controls, the invisible marks that turn or hide
// text, and bytes that are no UTF-8) is shown as "\xNN". An escape counts as
// the characters it is written with, so that the quoted text is never longer
// than about 4 × most_characters bytes.
[[nodiscard]] std::string quoted(std::string_view text);

}  // namespace shown_text
