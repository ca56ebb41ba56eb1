// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "search/torrent/cache_folder.h"
#include "search/torrent/keep_torrent.h"
#include "search/torrent/old_torrents.h"
#include "search/torrent/torrent_file.h"
#include "tests/torrent/bencode_text.h"
#include "tests/torrent/temporary_folder.h"

namespace {

using namespace bencode_text;
namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A read torrent and the bytes it came from, as the caller keeps them.
struct Fetched {
    std::string bytes;
    Torrent torrent;
};

Fetched fetched(const std::string& name, const std::string& announce = "http://t.example/") {
    Fetched f;
    f.bytes = dict({{"announce", str(announce)}, {"info", v1_info(name)}});
    const TorrentReading reading = read_torrent(f.bytes);
    EXPECT_EQ(reading.fault, TorrentFault::none);
    f.torrent = reading.torrent;
    return f;
}

TEST(TorrentCacheFolder, FollowsTheXdgRule) {
    struct Place {
        const char* xdg_cache_home;
        const char* home;
        const char* folder;
    };
    const std::vector<Place> cases = {
        {"/var/cache/me", "/home/me", "/var/cache/me/chenglan/torrents/"},
        {"/var/cache/me/", "/home/me", "/var/cache/me/chenglan/torrents/"},
        {"", "/home/me", "/home/me/.cache/chenglan/torrents/"},
        {"relative/cache", "/home/me/", "/home/me/.cache/chenglan/torrents/"},
        {"", "", ""},
        {"", "home/me", ""},
    };
    for (const Place& c : cases) {
        EXPECT_EQ(torrent_cache_folder(c.xdg_cache_home, c.home), c.folder)
            << c.xdg_cache_home << " | " << c.home;
    }
}

TEST(TorrentCacheFolder, MakesMissingFoldersPrivate) {
    const TemporaryFolder temporary;
    const std::string cache = torrent_cache_folder(temporary.file("cache"), "/unused");
    ASSERT_EQ(make_cache_folder(cache), 0);
    EXPECT_EQ(mode_of(temporary.file("cache")), 0700U);
    EXPECT_EQ(mode_of(temporary.file("cache/chenglan")), 0700U);
    EXPECT_EQ(mode_of(cache), 0700U);
    EXPECT_EQ(make_cache_folder(cache), 0) << "an existing folder is fine";

    write_file(temporary.path() / "file", "x");
    EXPECT_EQ(make_cache_folder(temporary.file("file")), ENOTDIR);
    EXPECT_EQ(make_cache_folder(temporary.file("file/below")), ENOTDIR);
}

TEST(KeepTorrent, WritesTheWholeFileUnderTheTorrentsName) {
    const TemporaryFolder folder;
    const Fetched f = fetched("Some Film");
    const KeptTorrent kept = keep_torrent(folder.path().string(), f.bytes, f.torrent);
    ASSERT_EQ(kept.error, 0);
    EXPECT_EQ(kept.path, folder.file("Some Film.torrent"));
    EXPECT_EQ(read_file(kept.path), f.bytes);
    EXPECT_EQ(mode_of(kept.path), 0600U);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"Some Film.torrent"})
        << "no partial file is left";

    const KeptTorrent again = keep_torrent(folder.path().string(), f.bytes, f.torrent);
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(again.path, kept.path) << "the same torrent twice is one file";
    EXPECT_EQ(names_in(folder.path()).size(), 1U);
}

TEST(KeepTorrent, NamesByHashWhenTheNameIsTakenAndReplacesNothing) {
    const TemporaryFolder folder;
    const std::string path = folder.path().string();
    const Fetched first = fetched("Same Name", "http://one.example/");
    const Fetched second = fetched("Same Name", "http://two.example/");
    // A link where the file would go is a name taken: never followed.
    const Fetched third = fetched("Linked");
    write_file(folder.path() / "elsewhere", "not a torrent");
    fs::create_symlink(folder.path() / "elsewhere", folder.path() / "Linked.torrent");

    ASSERT_EQ(keep_torrent(path, first.bytes, first.torrent).path,
              folder.file("Same Name.torrent"));
    // Other bytes, same info: the name is taken, the hash is free.
    const KeptTorrent by_hash = keep_torrent(path, second.bytes, second.torrent);
    EXPECT_EQ(by_hash.error, 0);
    EXPECT_EQ(by_hash.path, folder.file(hash_name(second.torrent) + ".torrent"));
    EXPECT_EQ(read_file(by_hash.path), second.bytes);
    EXPECT_EQ(read_file(folder.file("Same Name.torrent")), first.bytes);

    const KeptTorrent linked = keep_torrent(path, third.bytes, third.torrent);
    EXPECT_EQ(linked.path, folder.file(hash_name(third.torrent) + ".torrent"));
    EXPECT_EQ(read_file(folder.path() / "elsewhere"), "not a torrent");

    // Both names taken by other bytes: nothing is kept, nothing replaced.
    const Fetched fourth = fetched("Same Name", "http://four.example/");
    const std::vector<std::string> before = names_in(folder.path());
    const KeptTorrent refused = keep_torrent(path, fourth.bytes, fourth.torrent);
    EXPECT_EQ(refused.error, EEXIST);
    EXPECT_TRUE(refused.path.empty());
    EXPECT_EQ(names_in(folder.path()), before) << "no partial file is left";
    EXPECT_EQ(read_file(by_hash.path), second.bytes);
}

// Restores the file size limit and the signal a write past it raises.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t most) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        saved_signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = most;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, saved_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    sighandler_t saved_signal_ = SIG_DFL;
};

TEST(KeepTorrent, LeavesNothingWhenTheWriteFails) {
    const TemporaryFolder folder;
    Fetched f = fetched("Cut Short");
    f.bytes += std::string(4096, ' ');  // only the write's size matters here
    KeptTorrent kept;
    {
        const FileSizeLimit limit(1024);
        kept = keep_torrent(folder.path().string(), f.bytes, f.torrent);
    }
    EXPECT_EQ(kept.error, EFBIG);
    EXPECT_TRUE(kept.path.empty());
    EXPECT_TRUE(names_in(folder.path()).empty());

    const KeptTorrent nowhere = keep_torrent(folder.file("missing"), f.bytes, f.torrent);
    EXPECT_EQ(nowhere.error, ENOENT);
    EXPECT_TRUE(nowhere.path.empty());
}

void set_age(const fs::path& path, std::chrono::hours age) {
    const auto then = std::chrono::system_clock::now() - age;
    const timespec times[2] = {
        {std::chrono::system_clock::to_time_t(then), 0},
        {std::chrono::system_clock::to_time_t(then), 0},
    };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(OldTorrents, RemovesOnlyOurOldRegularFiles) {
    const TemporaryFolder outside;
    const TemporaryFolder folder;
    const auto old = torrent_keeping_time + std::chrono::hours(24);
    const auto recent = torrent_keeping_time - std::chrono::hours(24);
    const fs::path& at = folder.path();
    const std::vector<std::pair<std::string, std::chrono::hours>> files = {
        {"old.torrent", old},
        {"recent.torrent", recent},
        {".chenglan-0011223344556677.part", old},
        {".chenglan-8899aabbccddeeff.part", recent},
        {"notes.txt", old},
        {".torrent", old},
    };
    for (const auto& [name, age] : files) {
        write_file(at / name, "d4:infodee");
        set_age(at / name, age);
    }
    // An old link to an old torrent elsewhere, and an old folder named like one.
    write_file(outside.path() / "target.torrent", "kept");
    set_age(outside.path() / "target.torrent", old);
    fs::create_symlink(outside.path() / "target.torrent", at / "link.torrent");
    set_age(at / "link.torrent", old);
    fs::create_directory(at / "folder.torrent");
    set_age(at / "folder.torrent", old);

    const OldTorrents result = remove_old_torrents(at.string());
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.removed, 2);
    EXPECT_EQ(names_in(at), (std::vector<std::string>{".chenglan-8899aabbccddeeff.part", ".torrent",
                                                      "folder.torrent", "link.torrent", "notes.txt",
                                                      "recent.torrent"}));
    EXPECT_EQ(read_file(outside.path() / "target.torrent"), "kept");

    EXPECT_EQ(remove_old_torrents(folder.file("missing")).error, ENOENT);
}

}  // namespace
