// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/torrent/utf8_character.h"

namespace {

using namespace std::string_literals;

constexpr std::string_view hash = "0123456789abcdef0123456789abcdef01234567";

struct Named {
    const char* why;
    std::string name;
    std::string file;
};

TEST(TorrentFileName, KeepsTheNameWhereItIsSafe) {
    const std::string by_hash = std::string(hash) + ".torrent";
    const std::vector<Named> cases = {
        {"plain", "Big Buck Bunny 1080p", "Big Buck Bunny 1080p.torrent"},
        {"Chinese", "中文 资料", "中文 资料.torrent"},
        {"a path", "../../etc/passwd", "_.._etc_passwd.torrent"},
        {"hidden", "...bashrc", "bashrc.torrent"},
        {"dot inside", "a.b", "a.b.torrent"},
        {"C0 controls and DEL", "a\tb\nc\x7f", "a_b_c_.torrent"},
        {"NUL", "a\0b"s, "a_b.torrent"},
        {"C1 control", "a\xC2\x85z", "a_z.torrent"},
        {"not UTF-8", "\xD6\xD0\xCE\xC4", "____.torrent"},
        {"cut character", "ab\xE4\xB8", "ab__.torrent"},
        {"empty", "", by_hash},
        {"dot", ".", by_hash},
        {"dot dot", "..", by_hash},
        {"dots only", "....", by_hash},
    };
    for (const Named& c : cases) {
        EXPECT_EQ(torrent_file_name(c.name, hash), c.file) << c.why;
    }
}

TEST(TorrentFileName, CutsALongNameAtACharacterEnd) {
    struct Long {
        std::string name;
        std::string kept;
    };
    std::string chinese;
    for (int i = 0; i < 100; ++i) chinese += "中";
    // 200 bytes hold 66 three-byte characters, and the 67th would not fit.
    std::string chinese_kept;
    for (int i = 0; i < 66; ++i) chinese_kept += "中";
    const std::vector<Long> cases = {
        {std::string(300, 'a'), std::string(max_name_bytes, 'a')},
        {chinese, chinese_kept},
        {"a" + chinese, "a" + chinese_kept},
        {"ab" + chinese, "ab" + chinese_kept},
    };
    for (const Long& c : cases) {
        const std::string file = torrent_file_name(c.name, hash);
        EXPECT_EQ(file, c.kept + ".torrent") << c.name.size();
        EXPECT_TRUE(utf8_character::is_utf8(file));
        EXPECT_LE(file.size(), max_name_bytes + std::string_view(".torrent").size());
    }
}

}  // namespace
