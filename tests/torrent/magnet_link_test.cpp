// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/magnet_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/torrent/digest.h"
#include "search/torrent/torrent_file.h"
#include "tests/torrent/bencode_text.h"

namespace {

using namespace bencode_text;

struct Linked {
    const char* name;
    std::string file;
    std::string info;
    std::string link_after_hashes;
};

TEST(MagnetLink, CarriesTheHashesNameAndTrackersEncoded) {
    const std::string v1 = v1_info("My File & 中文 a_b-c.d~e");
    const std::string v2 = v2_info("two");
    const std::string hybrid = hybrid_info("both");
    const std::string unnamed = dict({{"pieces", one_piece()}});
    const std::vector<Linked> cases = {
        {"v1 with trackers repeated across tiers",
         dict({{"announce", str("http://a.example/ann?x=1&y=2")},
               {"announce-list",
                list({list({str("http://a.example/ann?x=1&y=2"), str("udp://b.example:80")}),
                      list({str("udp://b.example:80"), str("http://c.example/")})})},
               {"info", v1}}),
         v1,
         "&dn=My%20File%20%26%20%E4%B8%AD%E6%96%87%20a_b-c.d~e"
         "&tr=http%3A%2F%2Fa.example%2Fann%3Fx%3D1%26y%3D2"
         "&tr=udp%3A%2F%2Fb.example%3A80&tr=http%3A%2F%2Fc.example%2F"},
        {"trackers only in tiers",
         dict({{"announce-list", list({list({str("udp://d.example:6")})})}, {"info", v1}}), v1,
         "&dn=My%20File%20%26%20%E4%B8%AD%E6%96%87%20a_b-c.d~e&tr=udp%3A%2F%2Fd.example%3A6"},
        {"v2", torrent_with(v2), v2, "&dn=two"},
        {"hybrid", torrent_with(hybrid), hybrid, "&dn=both"},
        {"no name, no trackers", torrent_with(unnamed), unnamed, ""},
    };
    for (const Linked& c : cases) {
        const TorrentReading reading = read_torrent(c.file);
        ASSERT_EQ(reading.fault, TorrentFault::none) << c.name;
        std::string hashes;
        if (reading.torrent.version != TorrentVersion::v2) {
            hashes += "&xt=urn:btih:" + hex_of(*sha1_of(c.info));
        }
        if (reading.torrent.version != TorrentVersion::v1) {
            hashes += "&xt=urn:btmh:1220" + hex_of(*sha256_of(c.info));
        }
        EXPECT_EQ(magnet_link(reading.torrent), "magnet:?" + hashes.substr(1) + c.link_after_hashes)
            << c.name;
    }
}

}  // namespace
