// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Where fetched torrent files are kept: "chenglan/torrents" under the XDG
// cache folder. `xdg_cache_home` and `home` are the values of those
// variables, empty when unset. XDG asks that a relative XDG_CACHE_HOME be
// ignored, as if unset; then "$HOME/.cache" stands. Empty when neither names
// an absolute folder.
[[nodiscard]] std::string torrent_cache_folder(std::string_view xdg_cache_home,
                                               std::string_view home);

// Makes `folder` and the folders above it that are missing, each private to
// the person (mode 0700) as XDG asks; an existing folder keeps its mode. Gives
// an errno value, 0 when `folder` is then a folder (ENOTDIR when something
// else stands there).
[[nodiscard]] int make_cache_folder(const std::string& folder);
