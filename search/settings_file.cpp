// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_file.h"

#include <algorithm>
#include <array>
#include <map>

#include "search/shown_text.h"

namespace settings_file {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

constexpr std::array<const char*, 5> known_keys = {addresses::search_root_key,
                                                   addresses::notice_page_key, update_check_key,
                                                   history_key, site_key};

// The keys whose value is "on" or "off".
bool is_switch(std::string_view key) { return key == update_check_key || key == history_key; }

std::optional<bool> switch_value(const std::string& value) {
    if (value.empty()) return std::nullopt;
    return value == "on";
}

// The next line of `rest`, without its line end; `rest` moves past it.
std::string_view next_line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A key as a person may have meant it: small letters, and "-" for "_",
// blanks and dots.
std::string folded(std::string_view key) {
    std::string out;
    for (const char c : key) {
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == '_' || c == ' ' || c == '.') {
            out += '-';
        } else {
            out += c;
        }
    }
    return out;
}

// Letters to change, drop or add to turn `a` into `b`, counted up to
// `most` + 1.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t most) {
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return most + 1;
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Where one key's value stands in the file, and the value itself.
struct Found {
    int line = 0;
    std::string value;
};

class Reader {
  public:
    explicit Reader(const std::string& path) : path_(path) {}

    void read_line(int number, std::string_view line) {
        line = without_blanks(line);
        if (line.empty() || line.starts_with('#') || line.starts_with(';')) return;
        if (line.starts_with('[')) {
            if (!is_section_header(line)) {
                refuse_line(number, shown_text::quoted(line) + " is not a whole [section] line");
                return;
            }
            section_ = line == general_section ? std::string() : std::string(line);
            site_.clear();
            if (line.starts_with(site_section_prefix)) {
                site_ = line.substr(site_section_prefix.size(),
                                    line.size() - site_section_prefix.size() - 1);
                if (without_blanks(site_) != site_ || site_.empty()) {
                    refuse_line(number, shown_text::quoted(line) + " names no site id");
                    site_.clear();
                }
            }
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            refuse_line(number, shown_text::quoted(line) + " is not key=value");
            return;
        }
        const std::string_view key = without_blanks(line.substr(0, equals));
        if (key.empty()) {
            refuse_line(number, shown_text::quoted(line) + " has no key before \"=\"");
            return;
        }
        if (!site_.empty()) {
            read_site_setting(number, key, line.substr(equals + 1));
            return;
        }
        if (!is_known_key(key)) {
            // Keys of other sections are other programs' or other uses'.
            if (section_.empty()) refuse_unknown_key(number, key);
            return;
        }
        const std::string key_text(key);
        if (!section_.empty()) {
            refuse(key_text, number, "it stands in section " + shown_text::quoted(section_));
            return;
        }
        const std::string_view value = unquoted(without_blanks(line.substr(equals + 1)));
        // A quoted value of blanks alone names no search root either.
        if (value.empty() ||
            (key == addresses::search_root_key && addresses::split_roots(value).empty())) {
            refuse(key_text, number, "the value is empty");
            return;
        }
        if (is_switch(key) && value != "on" && value != "off") {
            refuse(key_text, number, shown_text::quoted(value) + " is neither on nor off");
            return;
        }
        const auto [earlier, first] = found_.try_emplace(key_text);
        if (!first) {
            refuse(key_text, earlier->second.line,
                   "written again on line " + std::to_string(number));
        }
        earlier->second = {number, std::string(value)};
    }

    Reading reading() && {
        Reading reading;
        reading.given.origin = addresses::Origin::settings_file;
        reading.given.file = path_;
        reading.given.search_roots = addresses::split_roots(value_of(addresses::search_root_key));
        reading.given.notice_page = value_of(addresses::notice_page_key);
        reading.update_check = switch_value(value_of(update_check_key));
        reading.history = switch_value(value_of(history_key));
        reading.site = value_of(site_key);
        for (auto& [site, found] : site_found_) {
            SiteSettingValues& values = reading.site_settings[site];
            for (auto& [name, value] : found) values.emplace(name, std::move(value.value));
        }
        reading.refusals = std::move(refusals_);
        return reading;
    }

  private:
    // A line of a [site:ID] section: the definition's own setting names, so
    // any key; the value by the file's rules.
    void read_site_setting(int number, std::string_view key, std::string_view written) {
        const std::string key_text(key);
        const std::string_view value = unquoted(without_blanks(written));
        if (value.empty()) {
            refuse(key_text, number, "the value is empty");
            return;
        }
        const auto [earlier, first] = site_found_[site_].try_emplace(key_text);
        if (!first) {
            refuse(key_text, earlier->second.line,
                   "written again on line " + std::to_string(number));
        }
        earlier->second = {number, std::string(value)};
    }

    static bool is_known_key(std::string_view key) {
        return std::find(known_keys.begin(), known_keys.end(), key) != known_keys.end();
    }

    void refuse_line(int number, const std::string& why) {
        refusals_.push_back("chenglan: ignored line " + std::to_string(number) + " in " +
                            shown_text::quoted(path_) + ": " + why);
    }

    void refuse_unknown_key(int number, std::string_view key) {
        std::string why = "unknown key " + shown_text::quoted(key);
        if (const std::string like = resembling_key(key); !like.empty()) {
            why += "; did you mean " + like + "?";
        }
        refuse_line(number, why);
    }

    void refuse(const std::string& key, int line, const std::string& why) {
        refusals_.push_back("chenglan: ignored " + key + " in " + shown_text::quoted(path_) +
                            ", line " + std::to_string(line) + ": " + why);
    }

    std::string value_of(const char* key) const {
        const auto found = found_.find(key);
        return found == found_.end() ? std::string() : found->second.value;
    }

    const std::string& path_;
    // The header of the section that the lines read stand in; empty before
    // the first and under [General].
    std::string section_;
    // The site id of the [site:ID] section that the lines read stand in;
    // empty outside one.
    std::string site_;
    std::map<std::string, Found, std::less<>> found_;
    std::map<std::string, std::map<std::string, Found, std::less<>>, std::less<>> site_found_;
    std::vector<std::string> refusals_;
};

}  // namespace

std::string_view without_blanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool is_section_header(std::string_view line) {
    return line.size() >= 2 && line.starts_with('[') && line.ends_with(']') &&
           line.substr(1, line.size() - 2).find_first_of("[]") == std::string_view::npos;
}

std::string resembling_key(std::string_view key) {
    constexpr std::size_t most_wrong = 2;
    // A key of a few letters resembles too much to mean anything.
    if (key.size() < 4 || key.size() > 64) return {};
    const std::string mine = folded(key);
    std::string best;
    std::size_t best_distance = most_wrong + 1;
    for (const char* known : known_keys) {
        const std::size_t distance = edit_distance(mine, known, most_wrong);
        if (distance < best_distance) {
            best_distance = distance;
            best = known;
        }
    }
    return best;
}

Reading read(const std::string& path, std::string_view contents) {
    if (contents.starts_with(byte_order_mark)) contents.remove_prefix(byte_order_mark.size());
    Reader reader(path);
    for (int number = 1; !contents.empty(); ++number) reader.read_line(number, next_line(contents));
    return std::move(reader).reading();
}

}  // namespace settings_file
