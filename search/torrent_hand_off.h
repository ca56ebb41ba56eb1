// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "search/magnet.h"
#include "text/text.h"

struct Page;
struct WindowParts;
class WorkScheduler;

// A row of a site that gives .torrent files in place of magnet links: the
// file the row's link fetched is read before it is trusted, kept in the
// cache folder, and handed to the desktop's torrent client, or its magnet
// link made for the clipboard.

// Where the files are kept ($XDG_CACHE_HOME/chenglan/torrents, by default
// under ~/.cache); empty when the environment names no folder. Main, before
// any thread starts: the window system changes the environment as it starts.
[[nodiscard]] std::string torrent_folder_from_environment();

// A worker's thread: puts the .torrent file that `fetched` brought to `use`.
// `fetched` must hold the whole body, zero bytes included. A fetch that did
// not bring a whole answer, an HTML page in the file's place, and a body that
// is no sound torrent of at most max_torrent_size each get a status of their
// own, and nothing is written or handed over. Otherwise, for open, the file
// goes whole into `folder` (made when missing) and from there to the
// desktop; when the folder will not keep it, or no program takes it, the
// magnet link made from it goes to the clipboard instead, as for a magnet
// link no program took. For copy, only that magnet link is made, and goes to
// the clipboard; nothing is written. The window's statuses say which.
void hand_over_torrent(const WindowParts& window, const Page& fetched, MagnetUse use,
                       const std::string& folder);

// The status for a .torrent file that could not be fetched whole: no answer,
// an HTTP error, a body cut short. None for a whole answer.
[[nodiscard]] std::optional<Text> torrent_fetch_status(const Page& fetched);

// Whether a row's own link is an http or https address that a request can be
// made to, rather than a magnet link: the file (or the page) behind it is
// the row's.
[[nodiscard]] bool is_fetched_link(const Text& link);

// The window's thread, once the window is up: removes the files in `folder`
// older than torrent_keeping_time, on a worker.
void start_removing_old_torrents(WorkScheduler& scheduler, std::string folder);
