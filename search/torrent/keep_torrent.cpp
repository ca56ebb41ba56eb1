// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/keep_torrent.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "search/torrent/descriptor.h"
#include "search/torrent/digest.h"
#include "search/torrent/file_name.h"
#include "search/torrent/torrent_file.h"

namespace {

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Whether the regular file `name` in `folder` holds exactly `bytes`; a link
// is never followed, so it never matches.
bool holds(int folder, const std::string& name, std::string_view bytes) {
    const Descriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (!file.is_open() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) != bytes.size()) {
        return false;
    }
    std::array<char, 65536> buffer{};
    std::size_t compared = 0;
    while (true) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0 && compared == bytes.size();
        const auto size = static_cast<std::size_t>(got);
        if (compared + size > bytes.size() ||
            bytes.substr(compared, size) != std::string_view(buffer.data(), size)) {
            return false;
        }
        compared += size;
    }
}

// A partial file in `folder`, made new (never an existing file or link):
// its name, or empty with `error` set.
std::string partial_file(int folder, int& fd, int& error) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::array<unsigned char, 8> random{};
        if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
            error = errno;
            return {};
        }
        std::string name =
            std::string(partial_file_prefix) + hex_of(random) + std::string(partial_file_suffix);
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      0600);
        if (fd >= 0) return name;
        if (errno != EEXIST) break;
    }
    error = errno;
    return {};
}

// Gives the partial file `from` the name `to` unless `to` exists, without
// ever replacing it; a file system without the atomic rename gets a hard
// link, which fails on an existing name the same way.
int name_without_replacing(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return errno;
    ::unlinkat(folder, from.c_str(), 0);
    return 0;
}

// The written partial file, flushed, or empty with `error` set and nothing
// left behind.
std::string written_partial(int folder, std::string_view bytes, int& error) {
    int fd = -1;
    std::string name = partial_file(folder, fd, error);
    if (name.empty()) return {};
    const Descriptor file(fd);
    error = write_all(file.get(), bytes);
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    if (error != 0) {
        ::unlinkat(folder, name.c_str(), 0);
        return {};
    }
    return name;
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

}  // namespace

KeptTorrent keep_torrent(const std::string& folder, std::string_view bytes,
                         const Torrent& torrent) {
    KeptTorrent kept;
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.is_open()) {
        kept.error = errno;
        return kept;
    }
    const std::string hash = hash_name(torrent);
    const std::array<std::string, 2> names = {torrent_file_name(torrent.name, hash),
                                              torrent_file_name({}, hash)};
    for (const std::string& name : names) {
        if (holds(directory.get(), name, bytes)) {
            kept.path = joined(folder, name);
            return kept;
        }
    }
    const std::string partial = written_partial(directory.get(), bytes, kept.error);
    if (partial.empty()) return kept;
    kept.error = EEXIST;
    for (const std::string& name : names) {
        const int error = name_without_replacing(directory.get(), partial, name);
        if (error == 0) {
            // The name is on disk only once the folder is; a file that a
            // crash could lose is not reported kept.
            if (::fsync(directory.get()) == 0) {
                kept.error = 0;
                kept.path = joined(folder, name);
            } else {
                kept.error = errno;
                ::unlinkat(directory.get(), name.c_str(), 0);
            }
            return kept;
        }
        if (error != EEXIST) {
            kept.error = error;
            break;
        }
    }
    ::unlinkat(directory.get(), partial.c_str(), 0);
    return kept;
}
