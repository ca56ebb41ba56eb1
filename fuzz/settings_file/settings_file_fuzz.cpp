// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A settings file written line by line from the fuzzer's choices, with what
// each line must come to known as it is written: the options' keys with
// values that can or cannot be used, keys of other programs, sections,
// comments, blank lines, broken lines and junk, each ending in LF or CRLF.
// Read back, each option must hold the value of its last usable line, and the
// refusals must name exactly the lines passed over, each once, and nothing
// else; each refusal is one short line that names the file.
//
// The input: a first line of options (bit 0 of its first byte: a byte-order
// mark; bit 1: the last line has its line end), then one line of the input
// per line of the file: a kind, a byte of blanks and line end, a byte of
// choices, and the text the line is made from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "search/addresses.h"
#include "search/settings_file.h"

namespace {

constexpr std::string_view path = "/home/u/.config/chenglan/chenglan.conf";
// The path as refusals quote it: it holds nothing to escape.
constexpr std::string_view quoted_path = "\"/home/u/.config/chenglan/chenglan.conf\"";
// A quoted line or value is cut at 80 characters of at most four bytes.
constexpr std::size_t longest_refusal = path.size() + 512;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

const std::array<std::string_view, 4> known_keys = {
    addresses::search_root_key, addresses::notice_page_key, settings_file::update_check_key,
    settings_file::history_key};

enum class Kind {
    known_key,
    other_key,
    no_key,
    junk,
    broken_section,
    section,
    general_section,
    comment,
    blank,
};
constexpr int kinds = 9;

// One line of the input, taken apart.
struct LineChoice {
    Kind kind = Kind::blank;
    unsigned char blanks = 0;
    unsigned char choices = 0;
    std::string_view text;
};

LineChoice line_choice(std::string_view line) {
    const auto byte = [&](std::size_t at) -> unsigned char {
        return at < line.size() ? static_cast<unsigned char>(line[at]) : 0;
    };
    return {.kind = static_cast<Kind>(byte(0) % kinds),
            .blanks = byte(1),
            .choices = byte(2),
            .text = line.size() > 3 ? line.substr(3) : std::string_view()};
}

// Two bits' worth of blanks.
std::string_view blank_run(unsigned bits) {
    constexpr std::array<std::string_view, 4> runs = {"", " ", "\t", " \t "};
    return runs.at(bits & 3U);
}

std::string without(std::string_view text, std::string_view dropped) {
    std::string out;
    for (const char c : text) {
        if (dropped.find(c) == std::string_view::npos) out += c;
    }
    return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// `text` as it stands between blanks that a reader drops: none at its start,
// and at its end none, nor a carriage return that the line end would take.
std::string trimmed(std::string text) {
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    return text.substr(first);
}

// A text that reads as a line of its own kind: not empty, and not beginning
// as a comment or a section does.
std::string plain_start(std::string text) {
    if (text.empty() || text.starts_with('#') || text.starts_with(';') || text.starts_with('[')) {
        text.insert(0, "x");
    }
    return text;
}

bool is_known_key(std::string_view key) {
    for (const std::string_view known : known_keys) {
        if (key == known) return true;
    }
    return false;
}

bool is_switch(std::string_view key) {
    return key == settings_file::update_check_key || key == settings_file::history_key;
}

// A known key's value as written, and what it must read as.
struct Value {
    std::string written;
    std::string read;
    std::vector<std::string> roots;
    bool usable = false;
};

Value known_value(std::string_view key, const LineChoice& line) {
    const unsigned choice = (line.choices >> 2U) & 3U;
    const bool quoted = (line.choices & 0x10U) != 0;
    Value value;
    if (key == addresses::search_root_key) {
        // Roots are the text's pieces between "|", without blanks or carriage
        // returns, parted by the blanks chosen; inside quotes, blanks at the
        // ends too.
        std::string joined;
        std::string_view rest = line.text;
        while (true) {
            const std::size_t bar = rest.find('|');
            std::string root = without(rest.substr(0, bar), " \t\r");
            if (!root.empty()) {
                if (!joined.empty()) joined += choice == 0 ? " " : "\t ";
                joined += root;
                value.roots.push_back(std::move(root));
            }
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        value.read = quoted ? " " + joined + "\t" : joined;
        value.usable = !value.roots.empty();
    } else if (is_switch(key) && choice < 3) {
        constexpr std::array<std::string_view, 3> switches = {"on", "off", ""};
        value.read = switches.at(choice);
        value.usable = !value.read.empty();
    } else {
        value.read = quoted ? std::string(line.text) : trimmed(std::string(line.text));
        value.usable =
            !value.read.empty() && (!is_switch(key) || value.read == "on" || value.read == "off");
    }
    // A value that is quoted as written keeps its quotes as it is read.
    const bool must_quote =
        value.read.size() >= 2 && value.read.starts_with('"') && value.read.ends_with('"');
    value.written = quoted || must_quote ? "\"" + value.read + "\"" : value.read;
    return value;
}

// What the reading must give.
struct Expected {
    struct Last {
        int line = 0;
        Value value;
    };
    std::map<std::string_view, Last> last;
    // A line that a refusal names: by the key it holds, or by its number
    // alone (empty key); with how the refusal ends, when that is fixed.
    struct Refused {
        std::string_view key;
        std::string ending;
    };
    std::map<int, Refused> refused;
    // Outside any section, or under [General].
    bool in_general = true;
};

// Writes the file's line `number` as `line` chooses, and notes what must
// come of it.
std::string write_line(int number, const LineChoice& line, Expected& expected) {
    const std::string lead(blank_run(line.blanks));
    const std::string before_equals(blank_run(line.blanks >> 2U));
    const std::string after_equals(blank_run(line.blanks >> 4U));
    const std::string trail((line.blanks & 0x40U) != 0 ? " \t" : "");
    switch (line.kind) {
        case Kind::known_key: {
            const std::string_view key = known_keys.at(line.choices & 3U);
            const Value value = known_value(key, line);
            if (!expected.in_general || !value.usable) {
                expected.refused[number] = {key, ""};
            } else {
                const auto earlier = expected.last.find(key);
                if (earlier != expected.last.end()) {
                    expected.refused[earlier->second.line] = {
                        key, "written again on line " + std::to_string(number)};
                }
                expected.last[key] = {number, value};
            }
            return lead + std::string(key) + before_equals + "=" + after_equals + value.written +
                   trail;
        }
        case Kind::other_key: {
            std::string key = plain_start(trimmed(without(line.text, "=")));
            if (is_known_key(key)) key += "x";
            // Other sections' keys belong to whoever else reads the file.
            if (expected.in_general) expected.refused[number] = {};
            return lead + key + before_equals + "=" + after_equals + "1" + trail;
        }
        case Kind::no_key:
            expected.refused[number] = {};
            return lead + before_equals + "=" + std::string(line.text);
        case Kind::junk:
            expected.refused[number] = {};
            return lead + plain_start(trimmed(without(line.text, "="))) + trail;
        case Kind::broken_section:
            expected.refused[number] = {};
            return lead + "[" + std::string(line.text) + "x" + trail;
        case Kind::section: {
            const std::string name = without(line.text, "[]");
            expected.in_general = name == "General";
            return lead + "[" + name + "]" + trail;
        }
        case Kind::general_section:
            expected.in_general = true;
            return lead + std::string(settings_file::general_section) + trail;
        case Kind::comment:
            return lead + ((line.choices & 0x20U) != 0 ? ";" : "#") + std::string(line.text);
        case Kind::blank:
            break;
    }
    return lead + trail;
}

std::optional<int> number_at(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9) return std::nullopt;
    const int number = std::stoi(std::string(text.substr(0, digits)));
    text.remove_prefix(digits);
    return number;
}

bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The line a refusal names, the key it names it by (empty: by its number
// alone) and what follows; nothing when it is not in either form.
struct Named {
    int line = 0;
    std::string_view key;
    std::string_view why;
};

std::optional<Named> named_line(std::string_view refusal) {
    if (!take(refusal, "chenglan: ignored ")) return std::nullopt;
    Named named;
    if (take(refusal, "line ")) {
        const std::optional<int> number = number_at(refusal);
        if (!number || !take(refusal, " in ") || !take(refusal, quoted_path) ||
            !take(refusal, ": ")) {
            return std::nullopt;
        }
        named.line = *number;
    } else {
        for (const std::string_view key : known_keys) {
            if (take(refusal, key)) {
                named.key = key;
                break;
            }
        }
        if (named.key.empty() || !take(refusal, " in ") || !take(refusal, quoted_path) ||
            !take(refusal, ", line ")) {
            return std::nullopt;
        }
        const std::optional<int> number = number_at(refusal);
        if (!number || !take(refusal, ": ")) return std::nullopt;
        named.line = *number;
    }
    named.why = refusal;
    return named;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t options_end = input.find('\n');
    const std::string_view options = input.substr(0, options_end);
    const unsigned char option_bits = options.empty() ? 0 : static_cast<unsigned char>(options[0]);
    input.remove_prefix(options_end == std::string_view::npos ? input.size() : options_end + 1);

    Expected expected;
    std::string contents;
    for (int number = 1; !input.empty(); ++number) {
        const std::size_t end = input.find('\n');
        const LineChoice line = line_choice(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        contents += write_line(number, line, expected);
        if (!input.empty() || (option_bits & 2U) != 0) {
            contents += (line.blanks & 0x80U) != 0 ? "\r\n" : "\n";
        }
    }
    // A mark the lines begin with on their own would be taken for the
    // file's: the file then has one of its own before them.
    if ((option_bits & 1U) != 0 || contents.starts_with(byte_order_mark)) {
        contents.insert(0, byte_order_mark);
    }

    const settings_file::Reading reading = settings_file::read(std::string(path), contents);

    std::map<int, Named> named;
    for (const std::string& refusal : reading.refusals) {
        fuzz_require(refusal.find('\n') == std::string::npos, "a refusal is one line");
        fuzz_require(refusal.size() <= longest_refusal, "a refusal is short");
        const std::optional<Named> line = named_line(refusal);
        fuzz_require(line.has_value(), "a refusal names the file and a line");
        fuzz_require(named.emplace(line->line, *line).second, "a line is named once");
    }
    fuzz_require(named.size() == expected.refused.size(),
                 "exactly the lines passed over are named");
    for (const auto& [number, refused] : expected.refused) {
        const auto line = named.find(number);
        fuzz_require(line != named.end(), "a line passed over is named");
        fuzz_require(line->second.key == refused.key, "a line is named by the key it holds");
        fuzz_require(refused.ending.empty() || line->second.why == refused.ending,
                     "a value written again names the line that replaced it");
    }

    const auto last = [&](std::string_view key) -> const Value* {
        const auto found = expected.last.find(key);
        return found == expected.last.end() ? nullptr : &found->second.value;
    };
    const Value* roots = last(addresses::search_root_key);
    fuzz_require(reading.given.search_roots == (roots ? roots->roots : std::vector<std::string>()),
                 "the search roots are those of the last usable line");
    const Value* notice = last(addresses::notice_page_key);
    fuzz_require(reading.given.notice_page == (notice ? notice->read : std::string()),
                 "the notice page is that of the last usable line");
    for (const std::string_view key :
         {settings_file::update_check_key, settings_file::history_key}) {
        const Value* value = last(key);
        const std::optional<bool>& read =
            key == settings_file::update_check_key ? reading.update_check : reading.history;
        fuzz_require(read == (value ? std::optional<bool>(value->read == "on") : std::nullopt),
                     "a switch is that of the last usable line");
    }
    return 0;
}
