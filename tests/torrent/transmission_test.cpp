// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Torrents made by another program, and read by it, checked against our
// reading: the hash, the name, the trackers and the magnet link must agree.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "search/torrent/magnet_link.h"
#include "search/torrent/torrent_file.h"
#include "tests/torrent/temporary_folder.h"
#include "text/percent.h"

namespace {

std::string shell_quoted(std::string_view word) {
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Output {
    std::string text;
    int status = -1;
};

Output run(const std::vector<std::string>& words) {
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

bool have_program(const std::string& name) {
    return run({"sh", "-c", "command -v " + name}).status == 0;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string trimmed(std::string s) {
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

Shown shown(const std::string& file) {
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
std::vector<std::pair<std::string, std::string>> fields_of(const std::string& magnet) {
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

struct Made {
    std::string content;  // the file or folder given to the maker
    std::vector<std::string> options;
};

TEST(TorrentAgainstTransmission, HashNameTrackersAndMagnetAgree) {
    if (!have_program("transmission-create") || !have_program("transmission-show")) {
        GTEST_SKIP() << "transmission-create and transmission-show (Debian's transmission-cli) "
                        "are not installed";
    }
    const TemporaryFolder folder;
    write_file(folder.path() / "single.bin", std::string(70000, 'x'));
    std::filesystem::create_directories(folder.path() / "中文 资料 & more" / "sub");
    write_file(folder.path() / "中文 资料 & more" / "a.txt", "hello\n");
    write_file(folder.path() / "中文 资料 & more" / "sub" / "b.txt", "world\n");
    write_file(folder.path() / "no-trackers.txt", "alone\n");

    const std::vector<Made> cases = {
        {"single.bin",
         {"-t", "http://tracker.example/announce?x=1&y=2", "-t", "udp://t2.example:80"}},
        {"中文 资料 & more", {"-p", "-c", "a comment", "-t", "http://t3.example:6969/announce"}},
        {"no-trackers.txt", {}},
    };
    for (const Made& made : cases) {
        const std::string file = folder.file(made.content + ".torrent");
        std::vector<std::string> command = {"transmission-create", "-o", file};
        command.insert(command.end(), made.options.begin(), made.options.end());
        command.push_back(folder.file(made.content));
        ASSERT_EQ(run(command).status, 0) << made.content;

        const std::string bytes = read_file(file);
        const TorrentReading reading = read_torrent(bytes, "application/x-bittorrent");
        ASSERT_EQ(reading.fault, TorrentFault::none) << made.content;
        const Torrent& torrent = reading.torrent;
        const Shown theirs = shown(file);
        ASSERT_FALSE(theirs.hash.empty()) << made.content;
        EXPECT_EQ(hash_name(torrent), theirs.hash) << made.content;
        EXPECT_EQ(torrent.name, theirs.name) << made.content;

        const std::string ours = magnet_link(torrent);
        std::vector<std::string> our_trackers;
        for (const auto& [field, value] : fields_of(ours)) {
            if (field == "tr") our_trackers.push_back(value);
        }
        EXPECT_EQ(our_trackers, theirs.trackers) << made.content;

        const std::vector<std::string> magnet_lines =
            lines_of(run({"transmission-show", "-m", file}).text);
        ASSERT_FALSE(magnet_lines.empty()) << made.content;
        EXPECT_EQ(fields_of(ours), fields_of(magnet_lines.back())) << made.content;
    }
}

}  // namespace
