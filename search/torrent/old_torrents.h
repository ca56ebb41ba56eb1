// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>

// A kept torrent file has served once the desktop's program has read it;
// a week leaves room to open it again.
inline constexpr std::chrono::hours torrent_keeping_time{24 * 7};

struct OldTorrents {
    int removed = 0;
    // An errno value from opening or reading the folder, 0 for none; a file
    // that could not be removed is left for the next time.
    int error = 0;
};

// Removes from `folder` the files of ours last changed more than
// torrent_keeping_time ago: regular files owned by this user whose names end
// in ".torrent", and partial files a crash left. Links, folders and other
// files are never touched, nor followed. Takes time on a large folder: run
// it off the window's thread.
[[nodiscard]] OldTorrents remove_old_torrents(const std::string& folder);
