// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/settings_edit.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "search/files_lock.h"
#include "search/settings_file.h"
#include "search/whole_file.h"

namespace settings_file {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// One line of the file as it stands: its text and its line end ("\n",
// "\r\n", or nothing for a last line without one).
struct Line {
    std::string_view text;
    std::string_view end;
};

std::vector<Line> lines_of(std::string_view contents) {
    std::vector<Line> lines;
    while (!contents.empty()) {
        const std::size_t feed = contents.find('\n');
        if (feed == std::string_view::npos) {
            lines.push_back({contents, {}});
            break;
        }
        const bool crlf = feed > 0 && contents[feed - 1] == '\r';
        const std::size_t text_end = crlf ? feed - 1 : feed;
        lines.push_back(
            {contents.substr(0, text_end), contents.substr(text_end, feed + 1 - text_end)});
        contents.remove_prefix(feed + 1);
    }
    return lines;
}

// Where the key stands in the lines, and where a new line of it would go.
struct Places {
    std::optional<std::size_t> key_line;
    // The index the new line takes.
    std::size_t insert_at = 0;
};

// Whether `line` (without blanks) gives `key`.
bool gives(std::string_view line, std::string_view key) {
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos && without_blanks(line.substr(0, equals)) == key;
}

// The lines that count: outside any section or under [General].
std::vector<bool> counting(const std::vector<Line>& lines) {
    std::vector<bool> counts(lines.size(), false);
    bool in_counting_section = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = without_blanks(lines[i].text);
        if (is_section_header(line)) {
            in_counting_section = line == general_section;
        } else {
            counts[i] = in_counting_section;
        }
    }
    return counts;
}

Places places_of(const std::vector<Line>& lines, std::string_view key) {
    Places places;
    std::optional<std::size_t> last_counting;
    std::optional<std::size_t> first_section;
    bool counts = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = without_blanks(lines[i].text);
        if (line.empty() || line.starts_with('#') || line.starts_with(';')) continue;
        if (is_section_header(line)) {
            if (!first_section) first_section = i;
            counts = line == general_section;
            if (counts) last_counting = i;
            continue;
        }
        if (!counts) continue;
        last_counting = i;
        if (gives(line, key)) places.key_line = i;
    }
    if (last_counting) {
        places.insert_at = *last_counting + 1;
    } else {
        places.insert_at = first_section.value_or(lines.size());
    }
    return places;
}

// The line end the file uses: that of its first line that has one.
std::string_view usual_end(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (!line.end.empty()) return line.end;
    }
    return "\n";
}

}  // namespace

std::string with_value(std::string_view contents, std::string_view key, std::string_view value) {
    std::string out;
    if (contents.starts_with(byte_order_mark)) {
        out = byte_order_mark;
        contents.remove_prefix(byte_order_mark.size());
    }
    const std::vector<Line> lines = lines_of(contents);
    const Places places = places_of(lines, key);
    const std::string setting = std::string(key) + "=" + std::string(value);
    const std::string_view end = usual_end(lines);
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (!places.key_line && i == places.insert_at) out += setting + std::string(end);
        if (i == lines.size()) break;
        const Line& line = lines[i];
        if (places.key_line == i) {
            out += setting;
        } else {
            out += line.text;
        }
        // A last line without an end gets one when a line follows it.
        const bool followed = !places.key_line && places.insert_at == i + 1;
        out += line.end.empty() && followed ? end : line.end;
    }
    return out;
}

std::string without_key(std::string_view contents, std::string_view key) {
    std::string out;
    if (contents.starts_with(byte_order_mark)) {
        out = byte_order_mark;
        contents.remove_prefix(byte_order_mark.size());
    }
    const std::vector<Line> lines = lines_of(contents);
    const std::vector<bool> counts = counting(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = without_blanks(lines[i].text);
        const bool comment = line.starts_with('#') || line.starts_with(';');
        if (counts[i] && !comment && gives(line, key)) continue;
        out += lines[i].text;
        out += lines[i].end;
    }
    return out;
}

std::string with_changes(std::string_view contents, const std::vector<Change>& changes) {
    std::string out(contents);
    for (const Change& change : changes) {
        out = change.value ? with_value(out, change.key, *change.value)
                           : without_key(out, change.key);
    }
    return out;
}

Written set_in_file(const std::string& path, const std::vector<Change>& changes,
                    const std::string& lock_folder, const std::function<bool()>& may_wait) {
    Written written;
    const auto not_written = [&](const std::string& why) {
        written.problem = "chenglan: " + path + " cannot be written: " + why;
        return written;
    };
    const auto refused = [&](int error) {
        written.error = error;
        return not_written(std::strerror(error));
    };
    std::optional<FilesLock> lock;
    if (!lock_folder.empty()) {
        lock.emplace(lock_folder, may_wait);
        if (lock->error() == EWOULDBLOCK) {
            written.error = EWOULDBLOCK;
            return not_written("another window held the lock " + lock_folder + "/" +
                               FilesLock::file_name + " too long");
        }
        if (lock->error() != 0) return refused(lock->error());
    }
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int error = whole_file::make_folders(path.substr(0, slash), 0700); error != 0) {
            return refused(error);
        }
    }
    const whole_file::Contents old = whole_file::read(path, size_limit);
    if (old.not_a_file) {
        written.not_a_file = true;
        return not_written("it is not a file");
    }
    if (old.too_large) {
        written.too_large = true;
        return not_written("it is larger than a settings file can be");
    }
    if (old.error != 0 && old.error != ENOENT) return refused(old.error);
    const whole_file::Replaced replaced =
        whole_file::replace(path, with_changes(old.bytes, changes), 0644);
    if (replaced.error != 0) return refused(replaced.error);
    if (replaced.flush_error != 0) {
        written.warning = "chenglan: " + path +
                          " was written, but its folder could not be flushed: " +
                          std::strerror(replaced.flush_error);
    }
    return written;
}

}  // namespace settings_file
