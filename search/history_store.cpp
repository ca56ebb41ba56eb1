// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/history_store.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "search/files_lock.h"
#include "search/whole_file.h"

namespace {

constexpr mode_t private_file = 0600;
constexpr int most_set_aside = 1000;

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// New files that a writer killed before its rename left behind. Under the
// lock no writer is under way, so none of them is anyone's any more.
void remove_left_behind(const std::string& folder) {
    struct Closing {
        void operator()(DIR* listing) const { ::closedir(listing); }
    };
    const std::unique_ptr<DIR, Closing> listing(::opendir(folder.c_str()));
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name.starts_with("history.new-")) ::unlink((folder + "/" + std::string(name)).c_str());
    }
}

}  // namespace

HistoryStore::HistoryStore(std::string folder, std::function<bool()> may_wait)
    : folder_(std::move(folder)), file_(folder_ + "/history"), may_wait_(std::move(may_wait)) {}

void HistoryStore::name_write_failure(Outcome& outcome, int error) {
    if (write_failure_named_) return;
    write_failure_named_ = true;
    outcome.problem =
        "chenglan: the search history cannot be kept in " + folder_ + ": " + std::strerror(error);
}

std::string HistoryStore::set_aside(const std::string& why) {
    const std::string named = "chenglan: " + file_ + " cannot be read (" + why + ")";
    for (int n = 0; n < most_set_aside; ++n) {
        std::string aside = file_ + ".unreadable";
        if (n > 0) {
            // Appended in two steps: GCC 12 at -O3 takes `"-" + std::string`
            // for an overlapping copy.
            aside += '-';
            aside += std::to_string(n);
        }
        if (exists(aside)) continue;
        if (::rename(file_.c_str(), aside.c_str()) != 0) {
            std::string line = named;
            line += "; it could not be set aside: ";
            line += std::strerror(errno);
            return line;
        }
        std::string line = named;
        line += "; set aside as ";
        line += aside;
        return line;
    }
    return named + "; it could not be set aside: too many set aside already";
}

bool HistoryStore::read_locked(Outcome& outcome) {
    const whole_file::Contents contents = whole_file::read(file_, keyword_history::largest_file);
    if (contents.error == ENOENT) {
        outcome.keywords.clear();
        return true;
    }
    std::string why;
    if (contents.not_a_file) {
        why = "it is not a file";
    } else if (contents.too_large) {
        why = "it is larger than the history can be";
    } else if (contents.error != 0) {
        // Neither read nor set aside: writing over it would lose it.
        name_write_failure(outcome, contents.error);
        return false;
    } else {
        keyword_history::Reading reading = keyword_history::read(contents.bytes);
        if (reading.problem.empty()) {
            outcome.keywords = std::move(reading.keywords);
            return true;
        }
        why = reading.problem;
    }
    outcome.problem = set_aside(why);
    outcome.keywords.clear();
    return !exists(file_);
}

HistoryStore::Outcome HistoryStore::load() {
    Outcome outcome;
    const FilesLock lock(folder_, may_wait_);
    if (lock.error() != 0) {
        name_write_failure(outcome, lock.error());
    } else {
        remove_left_behind(folder_);
        if (read_locked(outcome)) kept_ = outcome.keywords;
    }
    outcome.keywords = kept_;
    return outcome;
}

namespace {

keyword_history::Keywords with_each_searched(keyword_history::Keywords kept,
                                             const std::vector<std::string>& searched) {
    for (const std::string& keyword : searched) {
        kept = keyword_history::with_searched(std::move(kept), keyword);
    }
    return kept;
}

}  // namespace

HistoryStore::Outcome HistoryStore::remember(std::string_view keyword) {
    return remember(std::vector<std::string>{std::string(keyword)});
}

HistoryStore::Outcome HistoryStore::remember(const std::vector<std::string>& keywords) {
    Outcome outcome;
    bool written = false;
    const FilesLock lock(folder_, may_wait_);
    if (lock.error() != 0) {
        name_write_failure(outcome, lock.error());
    } else if (read_locked(outcome)) {
        keyword_history::Keywords kept = with_each_searched(std::move(outcome.keywords), keywords);
        const whole_file::Replaced replaced =
            whole_file::replace(file_, keyword_history::file_text(kept), private_file);
        if (replaced.error == 0) {
            kept_ = std::move(kept);
            written = true;
            if (replaced.flush_error != 0) {
                outcome.problem = "chenglan: the search history in " + file_ +
                                  " was written, but its folder could not be flushed: " +
                                  std::strerror(replaced.flush_error);
            }
        } else {
            name_write_failure(outcome, replaced.error);
        }
    }
    // What could not be written is kept for this run all the same.
    if (!written) kept_ = with_each_searched(std::move(kept_), keywords);
    outcome.keywords = kept_;
    return outcome;
}

HistoryStore::Outcome HistoryStore::forget() {
    Outcome outcome;
    kept_.clear();
    // With no folder there is nothing to forget, and none is made for it.
    if (!exists(folder_)) return outcome;
    const FilesLock lock(folder_, may_wait_);
    int error = lock.error();
    if (error == 0 && ::unlink(file_.c_str()) != 0 && errno != ENOENT) error = errno;
    if (error != 0) {
        outcome.problem = "chenglan: the search history in " + file_ +
                          " cannot be removed: " + std::strerror(error);
    }
    return outcome;
}
