// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Debian's transmission-cli, run as an independent reader (and maker) of
// torrent files for the tests to compare with.

#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/percent.h"

namespace transmission_tools {

inline std::string shell_quoted(std::string_view word) {
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Output {
    std::string text;
    int status = -1;
};

inline Output run(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& word : words) command += shell_quoted(word) + " ";
    command += "2>/dev/null";
    Output output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.text.append(buffer.data(), got);
    }
    output.status = ::pclose(pipe);
    return output;
}

inline bool have_program(const std::string& name) {
    return run({"sh", "-c", "command -v " + name}).status == 0;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

inline std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// What the other program says of a torrent file.
struct Shown {
    std::string name;
    std::string hash;
    std::vector<std::string> trackers;
};

inline Shown shown(const std::string& file) {
    Shown s;
    bool in_trackers = false;
    for (const std::string& raw : lines_of(run({"transmission-show", file}).text)) {
        const std::string line = trimmed(raw);
        if (line == "TRACKERS" || line == "FILES") {
            in_trackers = line == "TRACKERS";
        } else if (in_trackers && !line.empty() && !line.starts_with("Tier #")) {
            s.trackers.push_back(line);
        } else if (line.starts_with("Name: ") && s.name.empty()) {
            s.name = line.substr(6);
        } else if (line.starts_with("Hash: ")) {
            s.hash = line.substr(6);
        }
    }
    return s;
}

// A magnet link's fields in order, each value percent-decoded, so that two
// programs that escape different sets of safe bytes still compare equal.
inline std::vector<std::pair<std::string, std::string>> fields_of(const std::string& magnet) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string_view rest = std::string_view(magnet).substr(magnet.find('?') + 1);
    while (!rest.empty()) {
        const std::string_view field = rest.substr(0, rest.find('&'));
        rest.remove_prefix(std::min(rest.size(), field.size() + 1));
        const std::size_t equals = field.find('=');
        fields.emplace_back(field.substr(0, equals),
                            url_decode(Text(field.substr(equals + 1))).str());
    }
    return fields;
}

// Whether the makers and readers the tests run are installed.
inline bool installed() {
    return have_program("transmission-create") && have_program("transmission-show");
}

}  // namespace transmission_tools
