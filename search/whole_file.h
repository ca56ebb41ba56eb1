// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// Files the program keeps for a person, read with a bound and written whole
// or not at all. Errors are errno values, 0 for none.
namespace whole_file {

struct Contents {
    std::string bytes;
    int error = 0;
    // Set, with no bytes, when the file holds more than the bound.
    bool too_large = false;
    // Set, with no bytes, when something other than a file stands there
    // (a folder, a device, a pipe).
    bool not_a_file = false;
};

// The file at `path`, read only when it is a regular file of at most `most`
// bytes. A missing file gives the error ENOENT.
[[nodiscard]] Contents read(const std::string& path, std::size_t most);

// What replace did.
struct Replaced {
    // Set when the file was not replaced: the old one stands as it was.
    int error = 0;
    // Set when the new file stands in the old one's place but its folder
    // could not be flushed: every reader finds the new file, yet a crash of
    // the system before it writes the folder by itself may bring back the
    // old one. A change made, to be told as made, with a warning.
    int flush_error = 0;
};

// Puts `contents` at `path` so that whoever reads it, whenever, finds the
// old file or the new one and never a mix: a new file in the same folder,
// flushed to disk, then renamed over the old, and the folder flushed. A
// link at `path` is followed, so the file it names is the one replaced. The
// new file takes the old one's permissions, or `mode` when there was none.
[[nodiscard]] Replaced replace(const std::string& path, std::string_view contents, mode_t mode);

// Makes the folder `path` and those above it that are missing, each with
// `mode`; an existing folder is left as it is.
[[nodiscard]] int make_folders(const std::string& path, mode_t mode);

}  // namespace whole_file
