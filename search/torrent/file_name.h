// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// At most this many bytes of a torrent's name go into its file's name, so
// that with ".torrent" it stays well inside the 255 bytes a Linux file
// system allows.
inline constexpr std::size_t max_name_bytes = 200;

// A file name for a torrent called `name`, ending in ".torrent", safe to make
// in a folder of ours: "/", control characters (C0, DEL and C1) and bytes that
// are no UTF-8 become "_"; leading dots go, so that it is neither hidden nor
// "." or ".."; it is cut to max_name_bytes at a character's end. When nothing
// is left, `hash` names the file instead.
[[nodiscard]] std::string torrent_file_name(std::string_view name, std::string_view hash);
