// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/cache_folder.h"

#include <sys/stat.h>

#include <cerrno>

std::string torrent_cache_folder(std::string_view xdg_cache_home, std::string_view home) {
    std::string base;
    if (xdg_cache_home.starts_with('/')) {
        base = xdg_cache_home;
    } else if (home.starts_with('/')) {
        base = std::string(home) + (home.ends_with('/') ? "" : "/") + ".cache";
    } else {
        return {};
    }
    if (!base.ends_with('/')) base += '/';
    return base + "chenglan/torrents/";
}

int make_cache_folder(const std::string& folder) {
    if (folder.empty()) return ENOENT;
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && !part.ends_with('/') && ::mkdir(part.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}
