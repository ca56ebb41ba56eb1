// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/torrent_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "search/torrent/digest.h"
#include "tests/torrent/bencode_text.h"
#include "tests/torrent/fault_printer.h"

namespace {

using namespace bencode_text;
using namespace std::string_literals;

std::string info_bytes(const std::string& file, const Torrent& torrent) {
    return file.substr(torrent.info.offset, torrent.info.size);
}

// Published test vectors, so that the hash layer is checked against values
// that do not come from libcrypto itself.
TEST(TorrentDigest, GivesTheKnownDigests) {
    EXPECT_EQ(hex_of(*sha1_of("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hex_of(*sha256_of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex_of(*sha1_of("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

struct Versioned {
    const char* name;
    std::string info;
    TorrentVersion version;
    bool has_sha1;
    bool has_sha256;
};

TEST(TorrentFile, TellsTheVersionAndHashesTheInfoBytesAsTheyStand) {
    const std::vector<Versioned> cases = {
        {"v1", v1_info("one"), TorrentVersion::v1, true, false},
        {"v2", v2_info("two"), TorrentVersion::v2, false, true},
        {"hybrid", hybrid_info("both"), TorrentVersion::hybrid, true, true},
    };
    for (const Versioned& c : cases) {
        // Keys on both sides of "info", so that its span must be found, not
        // assumed to run to the end.
        const std::string file = dict({{"announce", str("http://t.example/a")},
                                       {"comment", str("x")},
                                       {"info", c.info},
                                       {"url-list", list({str("http://w.example/")})}});
        const TorrentReading reading = read_torrent(file);
        ASSERT_EQ(reading.fault, TorrentFault::none) << c.name;
        const Torrent& torrent = reading.torrent;
        EXPECT_EQ(torrent.version, c.version) << c.name;
        EXPECT_EQ(info_bytes(file, torrent), c.info) << c.name;
        ASSERT_EQ(torrent.sha1.has_value(), c.has_sha1) << c.name;
        ASSERT_EQ(torrent.sha256.has_value(), c.has_sha256) << c.name;
        if (c.has_sha1) {
            EXPECT_EQ(*torrent.sha1, *sha1_of(c.info)) << c.name;
        }
        if (c.has_sha256) {
            EXPECT_EQ(*torrent.sha256, *sha256_of(c.info)) << c.name;
        }
        EXPECT_EQ(hash_name(torrent), c.has_sha1 ? hex_of(*torrent.sha1) : hex_of(*torrent.sha256))
            << c.name;
    }
}

struct Refused {
    const char* name;
    std::string file;
    TorrentFault fault;
};

TEST(TorrentFile, RefusesWhatIsNoTorrentOrAnUnsafeOne) {
    using enum TorrentFault;
    const std::vector<Refused> cases = {
        {"a list at the top", list({v1_info("a")}), not_a_torrent},
        {"no info", dict({{"announce", str("http://t.example/")}}), not_a_torrent},
        {"info a string", torrent_with(str("d4:name1:ae")), not_a_torrent},
        {"info without pieces or version", torrent_with(dict({{"name", str("a")}})), not_a_torrent},
        {"pieces not whole hashes", torrent_with(dict({{"name", str("a")}, {"pieces", str("x")}})),
         not_a_torrent},
        {"unknown meta version",
         torrent_with(dict({{"file tree", v2_file_tree()}, {"meta version", num(3)}})),
         not_a_torrent},
        {"meta version 2 without a file tree", torrent_with(dict({{"meta version", num(2)}})),
         not_a_torrent},
        {"name of a number", torrent_with(dict({{"name", num(1)}, {"pieces", one_piece()}})),
         not_a_torrent},
        {"name ..", torrent_with(v1_info("..")), name_unsafe},
        {"name .", torrent_with(v1_info(".")), name_unsafe},
        {"name with a slash", torrent_with(v1_info("../../.bashrc")), name_unsafe},
        {"name with NUL", torrent_with(v1_info("a\0b"s)), name_unsafe},
        {"unsafe UTF-8 name beside a safe one",
         torrent_with(
             dict({{"name", str("a")}, {"name.utf-8", str("x/y")}, {"pieces", one_piece()}})),
         name_unsafe},
        {"malformed inside info", torrent_with("d4:namei01ee"), bad_integer},
    };
    for (const Refused& c : cases) {
        const TorrentReading reading = read_torrent(c.file);
        EXPECT_EQ(reading.fault, c.fault) << c.name;
        EXPECT_FALSE(reading.torrent.sha1.has_value()) << c.name;
    }
}

TEST(TorrentFile, ReadsTheNameAsUtf8WhereItCan) {
    const std::string gbk = "\xD6\xD0\xCE\xC4";   // 中文 in GBK
    const std::string big5 = "\xA4\xA4\xA4\xE5";  // 中文 in Big5
    struct Named {
        const char* why;
        std::string file;
        std::string name;
        bool utf8;
    };
    const auto in_code_page = [](const std::string& encoding, const std::string& name) {
        return dict({{"encoding", str(encoding)},
                     {"info", dict({{"name", str(name)}, {"pieces", one_piece()}})}});
    };
    const std::vector<Named> cases = {
        {"UTF-8 name", torrent_with(v1_info("中文")), "中文", true},
        {"UTF-8 name beside a GBK one",
         torrent_with(
             dict({{"name", str(gbk)}, {"name.utf-8", str("中文")}, {"pieces", one_piece()}})),
         "中文", true},
        {"UTF-8 field that is no UTF-8",
         torrent_with(
             dict({{"name", str("plain")}, {"name.utf-8", str(gbk)}, {"pieces", one_piece()}})),
         "plain", true},
        {"GBK name, GBK encoding", in_code_page("GBK", gbk), "中文", true},
        {"GBK name, GB2312 encoding", in_code_page("gb2312", gbk), "中文", true},
        {"GBK name, no encoding", torrent_with(dict({{"name", str(gbk)}, {"pieces", one_piece()}})),
         gbk, false},
        {"Big5 name", in_code_page("BIG5", big5), big5, false},
        {"UTF-8 name, GBK encoding", in_code_page("GBK", "中文"), "中文", true},
        {"no name", torrent_with(dict({{"pieces", one_piece()}})), "", true},
    };
    for (const Named& c : cases) {
        const TorrentReading reading = read_torrent(c.file);
        ASSERT_EQ(reading.fault, TorrentFault::none) << c.why;
        EXPECT_EQ(reading.torrent.name, c.name) << c.why;
        EXPECT_EQ(reading.torrent.name_is_utf8, c.utf8) << c.why;
    }
}

TEST(TorrentFile, ReadsTrackersAndPassesOverMisshapenOnes) {
    const std::string file = dict({
        {"announce", str("http://a.example/announce")},
        {"announce-list", list({list({str("http://a.example/announce"), str("udp://b.example:80")}),
                                str("http://bare.example/"), num(7),
                                list({num(1), str("udp://c.example:1")}), list({})})},
        {"info", v1_info("x")},
    });
    const TorrentReading reading = read_torrent(file);
    ASSERT_EQ(reading.fault, TorrentFault::none);
    EXPECT_EQ(reading.torrent.announce, "http://a.example/announce");
    const std::vector<std::vector<std::string>> tiers = {
        {"http://a.example/announce", "udp://b.example:80"},
        {"http://bare.example/"},
        {"udp://c.example:1"},
    };
    EXPECT_EQ(reading.torrent.tiers, tiers);
}

// A sound torrent of exactly `size` bytes, a padding string filling it out.
std::string torrent_of_size(std::size_t size) {
    const std::string info = v1_info("big");
    const auto file_with = [&](std::size_t padding) {
        return dict({{"info", info}, {"padding", str(std::string(padding, 'p'))}});
    };
    const std::size_t frame = file_with(0).size() - 1;  // less the length's one digit
    std::size_t padding = size - frame;
    // The length's own digits take room too.
    while (frame + std::to_string(padding).size() + padding > size) --padding;
    return file_with(padding);
}

TEST(TorrentFile, TakesTheLargestFileAndRefusesOneByteMore) {
    const std::string largest = torrent_of_size(max_torrent_size);
    ASSERT_EQ(largest.size(), max_torrent_size);
    EXPECT_EQ(read_torrent(largest).fault, TorrentFault::none);

    const std::string over = torrent_of_size(max_torrent_size + 1);
    ASSERT_EQ(over.size(), max_torrent_size + 1);
    EXPECT_EQ(read_torrent(over).fault, TorrentFault::too_large);
}

struct Fetched {
    const char* name;
    std::string body;
    std::string content_type;
    TorrentFault fault;
};

TEST(TorrentFile, TellsAWebPageFromABrokenTorrent) {
    using enum TorrentFault;
    const std::string sound = torrent_with(v1_info("a"));
    const std::vector<Fetched> cases = {
        {"login page", "<!DOCTYPE html><form>", "", html_page},
        {"page after a mark and blanks", "\xEF\xBB\xBF \r\n\t<html>", "application/x-bittorrent",
         html_page},
        {"error text under an HTML header", "Not Found", "text/html; charset=utf-8", html_page},
        {"header in capitals", "oops", " TEXT/HTML ", html_page},
        {"XHTML header", "oops", "application/xhtml+xml", html_page},
        {"torrent under an HTML header", sound, "text/html", none},
        {"broken torrent", sound.substr(0, sound.size() - 1), "application/x-bittorrent",
         ends_early},
        {"text that is no page", "Not Found", "text/plain", unexpected_byte},
        {"HTML only as a parameter", "oops", "text/plain; x=text/html", unexpected_byte},
    };
    for (const Fetched& c : cases) {
        EXPECT_EQ(read_torrent(c.body, c.content_type).fault, c.fault) << c.name;
    }
}

TEST(TorrentFile, DescribesEachFaultInItsOwnWords) {
    std::set<std::string_view> lines;
    for (int fault = 0; fault <= static_cast<int>(TorrentFault::hash_failed); ++fault) {
        const std::string_view line = describe(static_cast<TorrentFault>(fault));
        EXPECT_FALSE(line.empty());
        EXPECT_TRUE(lines.insert(line).second) << line;
    }
}

}  // namespace
