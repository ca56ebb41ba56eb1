// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent_hand_off.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "recording_window.h"
#include "search/texts.h"
#include "search/torrent/torrent_file.h"
#include "tests/torrent/temporary_folder.h"
#include "tests/torrent/transmission_tools.h"
#include "text/codepage.h"
#include "web/http_request.h"

namespace {

using namespace std::string_literals;

// A v1 torrent as a site serves it: its pieces' hash holds zero bytes, which
// must reach the file as they are.
const std::string v1_torrent =
    "d8:announce25:http://t.example/announce4:infod6:lengthi5e4:name5:a.txt"
    "12:piece lengthi16384e6:pieces20:"s +
    std::string("\0\1\2\3\0\5\6\7\x08\x09\0\x0b\x0c\x0d\x0e\x0f\0\x11\x12\x13", 20) + "ee";

Page answered(std::string body, const char* content_type = "application/x-bittorrent") {
    return {.body = Bytes(std::move(body)),
            .outcome = FetchOutcome::answered,
            .status = 200,
            .content_type = Text(content_type),
            .address = "http://site.example/get/1.torrent",
            .moved_for_good_to = {}};
}

class TorrentHandOffTest : public testing::Test {
  protected:
    // Not there yet: the hand-off makes it when it keeps a file.
    [[nodiscard]] std::string folder() const { return cache_.file("chenglan/torrents"); }
    [[nodiscard]] bool nothing_written() const { return std::filesystem::is_empty(cache_.path()); }

    TemporaryFolder cache_;
};

TEST_F(TorrentHandOffTest, AGoodFileIsKeptByteForByteAndHandedOverAsAFile) {
    RecordingWindow window;
    hand_over_torrent(window.parts(), answered(v1_torrent), MagnetUse::open, folder());

    const std::string kept = folder() + "/a.txt.torrent";
    EXPECT_EQ(window.files_opened(), std::vector<std::string>{kept});
    EXPECT_EQ(read_file(kept), v1_torrent);
    EXPECT_EQ(window.statuses(), std::vector<Text>{gbk("下载完毕，已经打开种子文件")});
    EXPECT_TRUE(window.copied().empty());
    EXPECT_TRUE(window.opened().empty());
    struct stat status {};
    ASSERT_EQ(::stat(folder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777U, 0700U);
}

// The magnet link is what a client elsewhere is given: its hash and trackers
// must be those another program reads from the same file.
TEST_F(TorrentHandOffTest, TheMenusCopyGivesTheMagnetLinkThatTransmissionReads) {
    using namespace transmission_tools;
    if (!installed()) GTEST_SKIP() << "transmission-cli is not installed";
    const TemporaryFolder made;
    write_file(made.path() / "资料.bin", std::string(40000, 'x'));
    const std::string file = made.file("made.torrent");
    ASSERT_EQ(
        run({"transmission-create", "-o", file, "-t", "http://t1.example/announce", "-t",
             "udp://t2.example:80", "-t", "http://t1.example/announce", made.file("资料.bin")})
            .status,
        0);

    RecordingWindow window;
    hand_over_torrent(window.parts(), answered(read_file(file)), MagnetUse::copy, folder());

    ASSERT_EQ(window.copied().size(), 1U);
    const std::vector<std::string> theirs = lines_of(run({"transmission-show", "-m", file}).text);
    ASSERT_FALSE(theirs.empty());
    // They repeat a tracker given twice; the link names each once.
    auto their_fields = fields_of(theirs.back());
    for (auto field = their_fields.begin(); field != their_fields.end(); ++field) {
        their_fields.erase(std::remove(field + 1, their_fields.end(), *field), their_fields.end());
    }
    EXPECT_EQ(fields_of(window.copied()[0].str()), their_fields);
    const Shown shown_by_them = shown(file);
    EXPECT_NE(window.copied()[0].str().find("urn:btih:" + shown_by_them.hash), std::string::npos);
    EXPECT_EQ(window.statuses(), std::vector<Text>{gbk("解析完毕，已复制磁力链接")});
    EXPECT_TRUE(window.files_opened().empty());
    EXPECT_TRUE(nothing_written());
}

// Whatever came in place of a torrent, a person hears what it was, and
// nothing is kept, copied or handed over, whichever command asked.
TEST_F(TorrentHandOffTest, WhatIsNoWholeTorrentIsRefusedWithNothingWritten) {
    const auto with = [](FetchOutcome outcome, long status, std::string body) {
        Page page = answered(std::move(body));
        page.outcome = outcome;
        page.status = status;
        return page;
    };
    const struct {
        const char* name;
        Page fetched;
        const char* status;
    } cases[] = {
        {"a login page", answered("<!DOCTYPE html><title>登录</title>", "text/html; charset=utf-8"),
         "网站给的是网页，不是种子文件"},
        {"a page labelled as a torrent", answered("\xEF\xBB\xBF  <html>gone</html>"),
         "网站给的是网页，不是种子文件"},
        {"a file cut short", answered(v1_torrent.substr(0, v1_torrent.size() - 1)),
         "种子文件没有下载完整，请重试"},
        {"no info dictionary", answered("d8:announce3:abce"), "下载的文件不是有效的种子文件"},
        {"keys out of order", answered("d4:infod4:name1:a6:lengthi1eee"),
         "下载的文件不是有效的种子文件"},
        {"a name of ..", answered("d4:infod6:lengthi1e4:name2:..ee"),
         "下载的文件不是有效的种子文件"},
        {"too large", answered("d4:info" + std::string(max_torrent_size, 'x')),
         "文件过大，不是种子文件"},
        {"the transfer broke off", with(FetchOutcome::broken_off, 200, v1_torrent),
         "种子文件没有下载完整，请重试"},
        {"an HTTP error", with(FetchOutcome::answered, 404, v1_torrent),
         "种子文件下载失败（HTTP 404）"},
        {"nothing read", with(FetchOutcome::nothing_read, 0, ""),
         "种子文件下载失败，请检查网络后重试"},
    };
    for (const auto& c : cases) {
        for (const MagnetUse use : {MagnetUse::open, MagnetUse::copy}) {
            SCOPED_TRACE(c.name + std::string(use == MagnetUse::open ? " (open)" : " (copy)"));
            RecordingWindow window;
            hand_over_torrent(window.parts(), c.fetched, use, folder());
            EXPECT_EQ(window.statuses(), std::vector<Text>{gbk(c.status)});
            EXPECT_TRUE(window.files_opened().empty());
            EXPECT_TRUE(window.copied().empty());
            EXPECT_TRUE(nothing_written());
        }
    }
}

// The file is kept, and the link too: a person whose desktop has no torrent
// client pastes it into one elsewhere.
TEST_F(TorrentHandOffTest, AFileNoProgramTakesLeavesItsMagnetLinkOnTheClipboard) {
    const Text magnet("magnet:?xt=urn:btih:" + hash_name(read_torrent(v1_torrent).torrent) +
                      "&dn=a.txt&tr=http%3A%2F%2Ft.example%2Fannounce");
    const Text opened = gbk("下载完毕，已经打开种子文件");
    const Text not_taken = gbk("没有程序打开种子，已复制磁力链接");
    const struct {
        const char* name;
        void (*set_up)(RecordingWindow&);
        std::vector<Text> statuses;
    } cases[] = {
        {"refused at once", [](RecordingWindow& w) { w.refuse_links(); }, {not_taken}},
        {"failed after the patience",
         [](RecordingWindow& w) { w.take_links_pending([] { return true; }); },
         {opened, not_taken}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        c.set_up(window);
        hand_over_torrent(window.parts(), answered(v1_torrent), MagnetUse::open, folder());
        EXPECT_EQ(window.files_opened().size(), 1U);
        EXPECT_EQ(window.copied(), std::vector<Text>{magnet});
        EXPECT_EQ(window.statuses(), c.statuses);
    }
}

TEST_F(TorrentHandOffTest, AFolderThatWillNotKeepTheFileLeavesTheMagnetLinkOnTheClipboard) {
    write_file(cache_.path() / "chenglan", "a file where the folder would be");
    RecordingWindow window;
    hand_over_torrent(window.parts(), answered(v1_torrent), MagnetUse::open, folder());
    EXPECT_TRUE(window.files_opened().empty());
    ASSERT_EQ(window.copied().size(), 1U);
    EXPECT_TRUE(window.copied()[0].str().starts_with("magnet:?xt=urn:btih:"));
    EXPECT_EQ(window.statuses(), std::vector<Text>{gbk("种子文件无法保存，已复制磁力链接")});
}

TEST(FetchedLink, OnlyAnHttpAddressThatCanBeFetchedIsARowsFile) {
    const struct {
        const char* link;
        bool fetched;
    } cases[] = {
        {"http://site.example/get/1.torrent", true},
        {"HTTPS://user:pw@site.example:8443/get?id=1", true},
        {"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", false},
        {"ftp://site.example/1.torrent", false},
        {"http://", false},
        {"http://site.example:99999/1.torrent", false},
        {"/get/1.torrent", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_fetched_link(Text(c.link)), c.fetched) << c.link;
}

TEST(OldTorrentsAtStart, AreRemovedOnAWorker) {
    const TemporaryFolder folder;
    const std::string old_file = folder.file("old.torrent");
    const std::string new_file = folder.file("new.torrent");
    write_file(old_file, v1_torrent);
    write_file(new_file, v1_torrent);
    const timespec eight_days_ago[2] = {{.tv_sec = time(nullptr) - 8 * 24 * 3600, .tv_nsec = 0},
                                        {.tv_sec = time(nullptr) - 8 * 24 * 3600, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, old_file.c_str(), eight_days_ago, 0), 0);

    RecordingScheduler scheduler;
    start_removing_old_torrents(scheduler, folder.path().string());
    scheduler.join_workers();
    EXPECT_FALSE(std::filesystem::exists(old_file));
    EXPECT_TRUE(std::filesystem::exists(new_file));
}

}  // namespace
