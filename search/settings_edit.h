// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Changing one setting in a settings file that a person may have written by
// hand (search/settings_file.h gives its format).
namespace settings_file {

// `contents` with `key` set to `value`: the line that gives the key now (the
// last one outside any section or under [General], as that one counts) reads
// "key=value", with its own line end. Without such a line, one is added after
// the last line that counts, or before the first section when none does,
// ending as the lines around it end. Every other byte stays as it was:
// comments, blank lines, sections, line ends, a byte-order mark, and lines of
// the same key that do not count. `value` holds no line end.
[[nodiscard]] std::string with_value(std::string_view contents, std::string_view key,
                                     std::string_view value);

// `contents` without any line that gives `key` (outside any section or
// under [General]): none of them counts any more. Every other byte stays
// as it was.
[[nodiscard]] std::string without_key(std::string_view contents, std::string_view key);

// One setting to change: `key` set to `value`, or taken out without one.
struct Change {
    std::string key;
    std::optional<std::string> value;
};

// `contents` with each of `changes` made in turn, as with_value and
// without_key make them.
[[nodiscard]] std::string with_changes(std::string_view contents,
                                       const std::vector<Change>& changes);

// What set_in_file did: all clear once the file is written.
struct Written {
    // What kept it from being written, on one line (no line end) naming the
    // file.
    std::string problem;
    // Which it was: something else in the file's place, a file too large for
    // a settings file, or the system's refusal (its errno; EWOULDBLOCK when
    // another window held the lock for longer than the writer would wait).
    bool not_a_file = false;
    bool too_large = false;
    int error = 0;
    // With no problem: the file was written, but its folder could not be
    // flushed (whole_file::Replaced). The change is made and to be told as
    // made; this line (no line end) is for standard error.
    std::string warning;
};

// Makes `changes` in the settings file at `path` as with_changes does,
// making its folder when missing and writing the file whole or not at all
// (search/whole_file.h). A file too large for a settings file, or something
// else in its place, is left as it is. The file is read and written under
// the lock on the person's files in `lock_folder` (search/files_lock.h),
// waited for while `may_wait` says so (without it, as long as another holds
// it), so that two windows that change different lines both keep their
// change; without a lock folder (no state folder to keep one in) it is
// written unlocked.
[[nodiscard]] Written set_in_file(const std::string& path, const std::vector<Change>& changes,
                                  const std::string& lock_folder,
                                  const std::function<bool()>& may_wait = {});

}  // namespace settings_file
