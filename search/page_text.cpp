// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/page_text.h"

#include <optional>
#include <string>
#include <utility>

#include "text/codepage.h"
#include "text/page_charset.h"
#include "text/percent.h"
#include "web/transfer_report.h"

namespace {

// The page's bytes as UTF-8: none when they are UTF-8 already.
std::optional<std::string> page_in_utf8(const Text& address, const Text& content_type,
                                        std::string_view body) {
    const PageCharset charset = find_page_charset(content_type.view(), body);
    if (!charset.unknown_label.empty()) {
        report_unknown_charset(address.view(), charset.unknown_label, charset.name);
    }
    return page_as_utf8(body, charset);
}

}  // namespace

Text searched_page_text(const Text& address, const Page& page) {
    std::optional<std::string> utf8 = page_in_utf8(address, page.content_type, page.body.view());
    // The keyword and the magnet link's percent-escapes are UTF-8 whatever
    // the page is written in, so the page is decoded from UTF-8 in either case.
    return url_decode(utf8 ? Text(std::move(*utf8)) : Text(page.body), true);
}

Text notice_page_text(const Text& address, const BytesPage& page) {
    std::optional<std::string> utf8 = page_in_utf8(address, page.content_type, page.body.view());
    return utf8_bytes_to_gbk(utf8 ? Bytes(std::move(*utf8)) : page.body);
}
