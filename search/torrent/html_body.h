// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// A site that wants a login, or has lost the file, answers a torrent's
// address with a web page: it is told apart from a broken torrent so that the
// person hears which of the two happened.

// Whether the media type of a Content-Type header value is HTML (text/html or
// application/xhtml+xml, in any case, parameters after ";" ignored).
[[nodiscard]] bool is_html_content_type(std::string_view content_type);

// Whether `body` starts with "<" once a UTF-8 byte-order mark and ASCII
// blanks are passed over. No bencoded value starts so.
[[nodiscard]] bool starts_like_markup(std::string_view body);
