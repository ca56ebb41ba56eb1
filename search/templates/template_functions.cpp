// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_functions.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "search/templates/template_limits.h"

namespace {

// The most a replacement of `replacement_size` bytes can make of a subject
// of `subject_size`: the subject's unmatched bytes, plus for each match
// (there are at most one more than the subject's bytes, all empty) the
// replacement's own bytes and, for each group it names (two bytes at least,
// "$1"), at most the bytes of the match.
[[nodiscard]] bool result_fits(std::size_t subject_size, std::size_t replacement_size) {
    constexpr std::size_t most = template_limits::max_rendered_size;
    if (subject_size > most || replacement_size > most) return false;
    const std::size_t bound = subject_size + (subject_size + 1) * replacement_size +
                              subject_size * (replacement_size / 2);
    return bound <= most;
}

}  // namespace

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

Value replace_matches(const DotnetRegex& pattern, const Value& subject, const Value& replacement,
                      const DotnetRegex::Replacement* translated) {
    std::string text = text_of(subject);
    const std::string written = text_of(replacement);
    if (!result_fits(text.size(), written.size())) return text_value(std::move(text));
    auto replaced =
        translated != nullptr ? pattern.replace(text, *translated) : pattern.replace(text, written);
    if (!replaced) return text_value(std::move(text));
    return text_value(std::move(*replaced));
}
