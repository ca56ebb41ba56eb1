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

// Puts `contents` at `path` so that whoever reads it, whenever, finds the
// old file or the new one and never a mix: a new file in the same folder,
// flushed to disk, then renamed over the old, and the folder flushed. A
// link at `path` is followed, so the file it names is the one replaced. The
// new file takes the old one's permissions, or `mode` when there was none.
[[nodiscard]] int replace(const std::string& path, std::string_view contents, mode_t mode);

// Makes the folder `path` and those above it that are missing, each with
// `mode`; an existing folder is left as it is.
[[nodiscard]] int make_folders(const std::string& path, mode_t mode);

}  // namespace whole_file
