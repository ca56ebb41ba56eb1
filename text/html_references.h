// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/text.h"

// Where a piece of a page stood: the two places decode a named reference
// written without its ";" differently.
enum class ReferencePlace {
    // Between tags, as a title is: "&copy2026" reads as "©2026".
    text,
    // In an attribute's value, as an href is: "&copy=1" and "&copy2" stay as
    // written, so that a query such as "?a=1&copy=2" keeps its meaning.
    attribute,
};

// `text` (GBK) with its character references decoded the way HTML decodes
// them in `place`: numeric ones ("&#21151;", "&#x529F;"), with HTML's
// replacements for 0, surrogates, values past U+10FFFF and the C1 range,
// and every named one of HTML's table.
//
// A reference to a character that GBK cannot hold (an emoji, "&copy;",
// U+FFFD for "&#0;") stays as written, byte for byte: nothing is lost and
// nothing is put in its place that the page did not say. Only the no-break
// space, which GBK lacks too, becomes a plain space in text, since that is
// how it shows. A text without "&" comes back unchanged.
// Safe to call from any number of threads at once.
[[nodiscard]] Text decode_character_references(const Text& text,
                                               ReferencePlace place = ReferencePlace::attribute);

// `text` (UTF-8) with its character references decoded the way HTML decodes
// them in `place`, as UTF-8: every reference of the table and every numeric
// one stands for its characters, U+FFFD for "&#0;" and the like, and the
// no-break space stays one.
[[nodiscard]] std::string decode_character_references_utf8(std::string_view text,
                                                           ReferencePlace place);

// What append_character_reference read at a "&".
struct ReferenceRead {
    // The bytes of the text it takes; 0 for a "&" that stands as written.
    std::size_t taken = 0;
    // It stands for a no-break space, appended as a plain space in text: a
    // reader that collapses white space is to keep this one.
    bool no_break_space = false;
};

// The one reference that begins at the "&" at `at` of `text`, as
// decode_character_references reads it: appends what it stands for to `out`
// and tells how many bytes of `text` it takes (nothing appended for a "&"
// that stands as written). For a reader that does more in the same pass.
[[nodiscard]] ReferenceRead append_character_reference(std::string_view text, std::size_t at,
                                                       ReferencePlace place, std::string& out);
