// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/old_torrents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "search/torrent/keep_torrent.h"

namespace {

struct FolderClose {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using FolderReader = std::unique_ptr<DIR, FolderClose>;

bool is_our_name(std::string_view name) {
    return (name.ends_with(".torrent") && name.size() > std::string_view(".torrent").size()) ||
           (name.starts_with(partial_file_prefix) && name.ends_with(partial_file_suffix));
}

bool is_old(const struct stat& status, std::chrono::system_clock::time_point now) {
    const auto changed =
        std::chrono::system_clock::time_point(std::chrono::seconds(status.st_mtim.tv_sec));
    return now - changed > torrent_keeping_time;
}

}  // namespace

OldTorrents remove_old_torrents(const std::string& folder) {
    OldTorrents result;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    // The reader owns the descriptor from here on.
    const FolderReader reader(::fdopendir(fd));
    if (!reader) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    const auto now = std::chrono::system_clock::now();
    const uid_t user = ::geteuid();
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(reader.get());
        if (entry == nullptr) {
            result.error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        struct stat status {};
        if (!is_our_name(name) || ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != user || !is_old(status, now)) {
            continue;
        }
        // Should the file be swapped for a link meanwhile, unlinkat removes
        // the link and never what it names.
        if (::unlinkat(fd, entry->d_name, 0) == 0) ++result.removed;
    }
    return result;
}
