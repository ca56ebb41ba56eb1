// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace whole_file {

namespace {

// Closes a descriptor on every path.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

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

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a link at `path` names, so that the link stays a link; `path`
// itself when it is no link or names nothing yet.
std::string followed(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    const std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr),
                                                             &std::free);
    return target ? std::string(target.get()) : path;
}

// The rename is on disk only once the folder that holds the name is.
int flush_folder(const std::string& folder) {
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd < 0) return errno;
    return ::fsync(directory.fd) == 0 ? 0 : errno;
}

// Writes the new file beside `target`; gives its name, or empty with `error` set.
std::string written_beside(const std::string& target, std::string_view contents, mode_t mode,
                           int& error) {
    std::string name = target + ".new-XXXXXX";
    const Descriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (file.fd < 0) {
        error = errno;
        return {};
    }
    struct stat old {};
    const mode_t kept_mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode;
    error = ::fchmod(file.fd, kept_mode) == 0 ? 0 : errno;
    if (error == 0) error = write_all(file.fd, contents);
    if (error == 0 && ::fsync(file.fd) != 0) error = errno;
    if (error != 0) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

}  // namespace

Contents read(const std::string& path, std::size_t most) {
    Contents contents;
    // Opening a FIFO would wait for a writer, and a terminal could become
    // the program's own.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd < 0) {
        contents.error = errno;
        return contents;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        contents.error = errno;
        return contents;
    }
    if (!S_ISREG(status.st_mode)) {
        contents.not_a_file = true;
        return contents;
    }
    // One byte over the bound tells a file that grew meanwhile too. The
    // buffer starts at the file's size, not the bound: a folder of small
    // files is read without touching a bound's worth of memory for each.
    const std::size_t limit = most + 1;
    const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    std::string bytes(std::min(size + 1, limit), '\0');
    std::size_t got = 0;
    while (got < limit) {
        if (got == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit));
        const ssize_t read = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (read == 0) break;
        if (read < 0) {
            if (errno == EINTR) continue;
            contents.error = errno;
            return contents;
        }
        got += static_cast<std::size_t>(read);
    }
    if (got > most) {
        contents.too_large = true;
        return contents;
    }
    bytes.resize(got);
    contents.bytes = std::move(bytes);
    return contents;
}

Replaced replace(const std::string& path, std::string_view contents, mode_t mode) {
    const std::string target = followed(path);
    Replaced replaced;
    const std::string written = written_beside(target, contents, mode, replaced.error);
    if (written.empty()) return replaced;
    if (::rename(written.c_str(), target.c_str()) != 0) {
        replaced.error = errno;
        ::unlink(written.c_str());
        return replaced;
    }
    replaced.flush_error = flush_folder(folder_of(target));
    return replaced;
}

int make_folders(const std::string& path, mode_t mode) {
    if (path.empty()) return ENOENT;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace whole_file
