// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The charset a page is written in, found the way browsers find it, and the
// page's bytes read in it.

struct PageCharset {
    // ICU's name for the charset the page is read in; "UTF-8" when nothing
    // named one that ICU knows.
    std::string name = "UTF-8";
    // A label met on the way that names no charset ICU knows, as written;
    // empty when there was none. Such a label is passed over, as browsers
    // pass it over.
    std::string unknown_label;
    // Whether the page named its charset (a mark, its header or a <meta>),
    // rather than the charset being taken for want of a name.
    bool named = false;
};

// In the order browsers follow: a byte-order mark at the start of `body`;
// the "charset" parameter of `content_type` (the value of the response's
// Content-Type header); a <meta charset> or <meta http-equiv="Content-Type"
// content="...charset="> within the first 1024 bytes of `body`; else UTF-8.
// A mark decides alone, whatever the header says; otherwise the first label
// ICU knows wins. Labels are read as HTML reads them where it differs from
// ICU: "gb2312" and its kin are GBK, "iso-8859-1" and "us-ascii" are
// windows-1252, and a <meta> that names UTF-16 means UTF-8 (a page whose
// <meta> could be read byte by byte is no UTF-16). A page without a mark
// that its header says is in UTF-16 is read in the label's byte order, and
// a bare "utf-16" is little-endian.
[[nodiscard]] PageCharset find_page_charset(std::string_view content_type, std::string_view body);

// As above, but a page that names no charset ICU knows is read in the
// charset `fallback_label` names (a label as a header writes it), when ICU
// knows that one: the charset its site is known to write in.
[[nodiscard]] PageCharset find_page_charset(std::string_view content_type, std::string_view body,
                                            std::string_view fallback_label);

// Whether `charset` is UTF-8, which the page's bytes are taken in as they
// stand.
[[nodiscard]] bool is_utf8(const PageCharset& charset);

// Whether `charset` is UTF-16 in either byte order, where zero bytes are
// part of the characters.
[[nodiscard]] bool is_utf16(const PageCharset& charset);

// `body` read in `charset` and written as UTF-8, a byte-order mark left out;
// what cannot be read becomes U+FFFD. Nothing (no copy) for a page in UTF-8,
// whose bytes are used as they stand. Safe to call from any number of
// threads at once.
[[nodiscard]] std::optional<std::string> page_as_utf8(std::string_view body,
                                                      const PageCharset& charset);
