// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_functions.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "search/templates/template_limits.h"

bool append_capped(std::string& out, std::string_view text) {
    const std::size_t room = template_limits::max_rendered_size -
                             std::min(out.size(), template_limits::max_rendered_size);
    if (text.size() <= room) {
        out += text;
        return true;
    }
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out += text.substr(0, cut);
    return false;
}

Value join_list(const Value& list, const Value& separator) {
    std::string joined;
    if (list.kind == Value::Kind::list && list.list != nullptr) {
        const std::string between = text_of(separator);
        bool first = true;
        for (const std::string& item : *list.list) {
            if (!first && !append_capped(joined, between)) break;
            if (!append_capped(joined, item)) break;
            first = false;
        }
    }
    return text_value(std::move(joined));
}
