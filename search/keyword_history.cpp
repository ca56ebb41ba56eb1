// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/keyword_history.h"

#include <algorithm>
#include <optional>

namespace keyword_history {

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when none
// stands there (a stray byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8_character_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8_character_length(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string escaped(std::string_view keyword) {
    std::string line;
    for (const char c : keyword) {
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

// The keyword a line holds; nothing for an escape this program never writes.
std::optional<std::string> unescaped(std::string_view line) {
    std::string keyword;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            keyword += line[i];
            continue;
        }
        if (++i == line.size()) return std::nullopt;
        switch (line[i]) {
            case '\\':
                keyword += '\\';
                break;
            case 'n':
                keyword += '\n';
                break;
            case 'r':
                keyword += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return keyword;
}

Reading unreadable(std::string problem) { return {.keywords = {}, .problem = std::move(problem)}; }

}  // namespace

Keywords with_searched(Keywords kept, std::string_view keyword) {
    if (keyword.empty() || !is_utf8(keyword) || escaped(keyword).size() > longest_line) {
        return kept;
    }
    std::erase(kept, keyword);
    kept.insert(kept.begin(), std::string(keyword));
    if (kept.size() > most_kept) kept.resize(most_kept);
    return kept;
}

Reading read(std::string_view file) {
    if (file.size() > largest_file) return unreadable("it is larger than the history can be");
    if (file.find('\0') != std::string_view::npos) return unreadable("it holds a zero byte");
    if (!is_utf8(file)) return unreadable("it is not UTF-8 text");
    Keywords kept;
    for (int number = 1; !file.empty(); ++number) {
        const std::size_t end = file.find('\n');
        const std::string_view line = file.substr(0, end);
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        const std::string where = "line " + std::to_string(number);
        if (line.size() > longest_line) return unreadable(where + " is too long");
        if (line.empty()) continue;
        const std::optional<std::string> keyword = unescaped(line);
        if (!keyword) return unreadable(where + " holds an escape this program does not write");
        // Written most recent first: a later copy is an older search.
        if (kept.size() < most_kept &&
            std::find(kept.begin(), kept.end(), *keyword) == kept.end()) {
            kept.push_back(*keyword);
        }
    }
    return {.keywords = std::move(kept), .problem = {}};
}

std::string file_text(const Keywords& keywords) {
    std::string file;
    for (const std::string& keyword : keywords) file += escaped(keyword) + '\n';
    return file;
}

}  // namespace keyword_history
