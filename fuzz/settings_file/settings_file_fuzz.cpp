// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file as anyone may write it: every line is a comment, a
// section header, a line of another program's section, or one whose value is
// read or that a refusal names by its number; and each refusal is one short
// line, however long the line it names.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "search/addresses.h"
#include "search/settings_file.h"

namespace {

constexpr std::string_view path = "/home/u/.config/chenglan/chenglan.conf";
// A quoted line or value is cut at 80 characters of at most four bytes.
constexpr std::size_t longest_refusal = path.size() + 512;

std::string_view without_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view next_line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

bool is_section_header(std::string_view line) {
    return line.size() >= 2 && line.starts_with('[') && line.ends_with(']') &&
           line.substr(1, line.size() - 2).find_first_of("[]") == std::string_view::npos;
}

bool is_known_key(std::string_view key) {
    return key == addresses::search_root_key || key == addresses::notice_page_key ||
           key == settings_file::update_check_key || key == settings_file::history_key;
}

// Some refusal says "line N" of exactly this number.
bool is_named(const settings_file::Reading& reading, int number) {
    const std::string named = "line " + std::to_string(number);
    for (const std::string& refusal : reading.refusals) {
        for (std::size_t at = refusal.find(named); at != std::string::npos;
             at = refusal.find(named, at + 1)) {
            const std::size_t end = at + named.size();
            if (end == refusal.size() || refusal[end] < '0' || refusal[end] > '9') return true;
        }
    }
    return false;
}

// The value of a known key's line is the one the reading gives.
bool is_read(const settings_file::Reading& reading, std::string_view key, std::string_view value) {
    if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"')) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty()) return false;
    if (key == addresses::search_root_key)
        return reading.given.search_roots == addresses::split_roots(value);
    if (key == addresses::notice_page_key) return reading.given.notice_page == value;
    const std::optional<bool>& switched =
        key == settings_file::history_key ? reading.history : reading.update_check;
    return switched.has_value() && *switched == (value == "on") &&
           (value == "on" || value == "off");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view contents(reinterpret_cast<const char*>(data), size);
    const settings_file::Reading reading = settings_file::read(std::string(path), contents);
    for (const std::string& refusal : reading.refusals) {
        fuzz_require(refusal.find('\n') == std::string::npos, "a refusal is one line");
        fuzz_require(refusal.size() <= longest_refusal, "a refusal is short");
        fuzz_require(refusal.find(path) != std::string::npos, "a refusal names the file");
    }

    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    std::string_view section;
    for (int number = 1; !contents.empty(); ++number) {
        const std::string_view line = without_blanks(next_line(contents));
        if (line.empty() || line.starts_with('#') || line.starts_with(';')) continue;
        if (is_section_header(line)) {
            section = line == "[General]" ? std::string_view() : line;
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? line : without_blanks(line.substr(0, equals));
        // Another section's keys belong to whoever else reads the file.
        if (!section.empty() && equals != std::string_view::npos && !key.empty() &&
            !is_known_key(key)) {
            continue;
        }
        const bool read = equals != std::string_view::npos && is_known_key(key) &&
                          section.empty() &&
                          is_read(reading, key, without_blanks(line.substr(equals + 1)));
        fuzz_require(read || is_named(reading, number), "every line is read or named");
    }
    return 0;
}
