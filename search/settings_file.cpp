// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_file.h"

#include <map>

namespace settings_file {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string_view without_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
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
            section_ = std::string(line);
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            refusals_.push_back("chenglan: ignored line " + std::to_string(number) + " in " +
                                path_ + ": " + addresses::quoted(line) + " is not key=value");
            return;
        }
        const std::string key(without_blanks(line.substr(0, equals)));
        if (!is_address_key(key)) return;
        if (!section_.empty()) {
            refuse(key, number, "it stands in section " + section_);
            return;
        }
        const auto [earlier, first] = found_.try_emplace(key);
        if (!first)
            refuse(key, earlier->second.line, "written again on line " + std::to_string(number));
        earlier->second = {number, std::string(unquoted(without_blanks(line.substr(equals + 1))))};
    }

    Reading reading() && {
        Reading reading;
        reading.given.origin = addresses::Origin::settings_file;
        reading.given.file = path_;
        reading.given.search_root = value_of(addresses::search_root_key);
        reading.given.notice_page = value_of(addresses::notice_page_key);
        reading.refusals = std::move(refusals_);
        return reading;
    }

  private:
    static bool is_address_key(std::string_view key) {
        return key == addresses::search_root_key || key == addresses::notice_page_key;
    }

    void refuse(const std::string& key, int line, const std::string& why) {
        refusals_.push_back("chenglan: ignored " + key + " in " + path_ + ", line " +
                            std::to_string(line) + ": " + why);
    }

    std::string value_of(const char* key) const {
        const auto found = found_.find(key);
        return found == found_.end() ? std::string() : found->second.value;
    }

    const std::string& path_;
    // The header of the section that the lines read stand in; empty before
    // the first.
    std::string section_;
    std::map<std::string, Found, std::less<>> found_;
    std::vector<std::string> refusals_;
};

}  // namespace

Reading read_addresses(const std::string& path, std::string_view contents) {
    if (contents.starts_with(byte_order_mark)) contents.remove_prefix(byte_order_mark.size());
    Reader reader(path);
    for (int number = 1; !contents.empty(); ++number) reader.read_line(number, next_line(contents));
    return std::move(reader).reading();
}

}  // namespace settings_file
