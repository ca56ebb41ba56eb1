// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/keyword_history.h"

// The searched keywords on disk: the file "history" in `folder` (made with
// mode 0700 when missing), as search/keyword_history.h writes it. Every
// change is made under the lock on the person's files beside it
// (search/files_lock.h), over what is on disk then, and written whole
// (search/whole_file.h): two windows that search
// at once both keep their keywords, and a kill at any moment leaves the old
// file or the new one. Nothing is made or written until a call asks for it.
// One thread at a time; the calls are quick (a few KB, one flush) unless
// another process holds the lock.
class HistoryStore {
  public:
    // A call waits for the lock as long as another process holds it; when
    // `may_wait` is given, only while it says so (asked every few
    // milliseconds, on the calling thread): then the call gives up and names
    // the history as one that cannot be kept, as for any other failure.
    explicit HistoryStore(std::string folder, std::function<bool()> may_wait = {});

    // What a call leaves: the keywords now kept, and a line (no line end) to
    // name a problem, empty when there is none to name. A history that cannot
    // be written is named once a run; the keywords then live on in memory.
    struct Outcome {
        keyword_history::Keywords keywords;
        std::string problem;
    };

    // The keywords on disk. A file that cannot be read as a history (not
    // text, a line too long, a folder in its place) is set aside as
    // "history.unreadable" (or ".unreadable-N" when that is taken), never
    // deleted, and named; the history then starts empty.
    [[nodiscard]] Outcome load();
    // The keywords after a search with `keyword`, on disk too.
    [[nodiscard]] Outcome remember(std::string_view keyword);
    // The keywords after searches with each of `keywords` in turn, on disk
    // in one write. A file written whose folder could not be flushed is
    // named, the keywords kept.
    [[nodiscard]] Outcome remember(const std::vector<std::string>& keywords);
    // Forgets every keyword, on disk too.
    [[nodiscard]] Outcome forget();

    [[nodiscard]] const std::string& file() const { return file_; }

  private:
    // The keywords on disk, read under the lock; false when they cannot be
    // had (the problem is in `outcome`).
    bool read_locked(Outcome& outcome);
    [[nodiscard]] std::string set_aside(const std::string& why);
    void name_write_failure(Outcome& outcome, int error);

    std::string folder_;
    std::string file_;
    keyword_history::Keywords kept_;
    std::function<bool()> may_wait_;
    bool write_failure_named_ = false;
};
