// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Torrents made by another program, and read by it, checked against our
// reading: the hash, the name, the trackers and the magnet link must agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "search/torrent/magnet_link.h"
#include "search/torrent/torrent_file.h"
#include "tests/torrent/temporary_folder.h"
#include "tests/torrent/transmission_tools.h"

namespace {

using namespace transmission_tools;

struct Made {
    std::string content;  // the file or folder given to the maker
    std::vector<std::string> options;
};

TEST(TorrentAgainstTransmission, HashNameTrackersAndMagnetAgree) {
    if (!installed()) {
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
