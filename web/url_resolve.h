// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"

// Hrefs as a page means them: RFC 3986's resolution of a reference against
// the address of the page it stands on (section 5.2: merge, remove dot
// segments, protocol-relative, query and fragment). The bytes that steer it
// ("/", ".", ":", "?", "#") are never the trail byte of a GBK character, so
// GBK texts are resolved byte by byte.

// `reference` resolved against `base`, which should be whole (a scheme and
// an authority). A reference with a scheme of its own comes back as written,
// whatever the scheme.
[[nodiscard]] Text resolve_reference(const Text& base, const Text& reference);

// The scheme of `reference` as RFC 3986 reads it ("javascript" of
// "javascript:x", "localhost" of "localhost:8080"); empty for none.
[[nodiscard]] Text reference_scheme(const Text& reference);

// The whole address that `href` names on the page at `page_address`, as a
// browser follows it: blanks and control bytes at its ends dropped, tabs and
// line breaks inside it dropped, other blanks and control bytes inside it
// percent-encoded, then resolved. An href that is whole and clean comes back
// byte for byte.
[[nodiscard]] Text whole_address(const Text& page_address, const Text& href);
