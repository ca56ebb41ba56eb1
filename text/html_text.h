// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"

// A piece of a page's text between tags (GBK), such as an anchor's text, as
// a browser shows it: tags left out ("<b>功夫</b>2" is "功夫2"), character
// references decoded as in text (html_references.h), every run of HTML's
// white space (space, tab, line feed, form feed, carriage return) one space,
// and the ends trimmed as trim() trims them (text_ops.h). A no-break space
// is none of HTML's white space: each "&nbsp;" shows as a space of its own,
// never collapsed or trimmed (but by the trim of full-width spaces at an
// end, which takes every space there). A "<" that begins
// no tag, or begins one that never closes, stays as written.
// A piece that holds none of these comes back unchanged. Safe to call from
// any number of threads at once.
[[nodiscard]] Text html_as_shown(Text html);
