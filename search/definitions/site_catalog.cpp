// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/site_catalog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

#include "search/definitions/refusal_line.h"
#include "search/whole_file.h"

namespace definitions {

namespace {

constexpr std::string_view sites_folder = "/chenglan/sites";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool is_definition_name(std::string_view name) {
    return !name.starts_with('.') && (name.ends_with(".yml") || name.ends_with(".yaml"));
}

// A folder entry that is a regular file or a link; a link to anything but a
// file is passed over, a link that leads nowhere is kept to be refused.
bool may_be_file(const std::string& path, unsigned char type) {
    if (type == DT_REG) return true;
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return true;
    return S_ISREG(status.st_mode);
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// The definition files of one folder, sorted; an error when it cannot be
// listed (0 when it is not there).
std::vector<std::string> files_in(const std::string& folder, int& error) {
    std::vector<std::string> files;
    error = 0;
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
    if (!listing) {
        error = errno == ENOENT || errno == ENOTDIR ? 0 : errno;
        return files;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        std::string path = folder;
        path += '/';
        path += name;
        if (is_definition_name(name) && may_be_file(path, entry->d_type)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

void add_folder(std::vector<std::string>& folders, const std::string& base) {
    if (!base.starts_with('/')) return;
    std::string folder = base;
    while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    folder += sites_folder;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

// An id that a file can write only with its own bytes in it, or through
// one of YAML's escapes: no blank, quote, backslash or other byte that a
// scalar may spell another way.
bool is_plain_id(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Whether `bytes` may give `id` (a plain one) as the file's id. Without the
// id's own bytes, only an escape of a double-quoted scalar (a code point, or
// a line continued) or an encoding other than UTF-8 could spell it.
bool may_hold(std::string_view bytes, std::string_view id) {
    if (bytes.find(id) != std::string_view::npos) return true;
    if (bytes.find('\0') != std::string_view::npos) return true;
    for (std::size_t at = bytes.find('\\'); at != std::string_view::npos;
         at = bytes.find('\\', at + 1)) {
        if (at + 1 == bytes.size()) break;
        const char next = bytes[at + 1];
        if (next == 'x' || next == 'u' || next == 'U' || next == '\n' || next == '\r') return true;
    }
    return false;
}

std::string column(std::string_view text) {
    return text.empty() ? std::string("-") : without_controls(text);
}

}  // namespace

CatalogPlaces places_from_environment() {
    return {variable("XDG_DATA_HOME"), variable("HOME"), variable("XDG_DATA_DIRS")};
}

std::vector<std::string> site_folders(const CatalogPlaces& places) {
    std::vector<std::string> folders;
    // A relative value is no value at all, by the XDG rules.
    if (places.data_home.starts_with('/')) {
        add_folder(folders, places.data_home);
    } else if (places.home.starts_with('/')) {
        add_folder(folders, places.home + "/.local/share");
    }
    const std::string dirs =
        places.data_dirs.empty() ? "/usr/local/share:/usr/share" : places.data_dirs;
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        add_folder(folders, dirs.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

SiteState CatalogEntry::state() const {
    if (!hidden_by.empty()) return SiteState::hidden;
    return reading.site() != nullptr ? SiteState::ready : SiteState::refused;
}

const CatalogEntry* SiteCatalog::find(std::string_view id) const {
    for (const CatalogEntry& entry : entries) {
        if (entry.reading.id == id && entry.hidden_by.empty()) return &entry;
    }
    return nullptr;
}

SiteCatalog read_catalog(const std::vector<std::string>& folders) {
    SiteCatalog catalog;
    // The file in force for each id seen so far.
    std::map<std::string, std::string, std::less<>> in_force;
    for (const std::string& folder : folders) {
        int error = 0;
        for (const std::string& path : files_in(folder, error)) {
            CatalogEntry entry{load_definition_file(path), {}};
            const std::string& id = entry.reading.id;
            if (!id.empty()) {
                const auto [first, new_id] = in_force.emplace(id, path);
                if (!new_id) entry.hidden_by = first->second;
            }
            catalog.entries.push_back(std::move(entry));
        }
        if (error != 0)
            catalog.folder_refusals.push_back(
                refusal_line(folder, 0, "cannot be listed: " + error_text(error)));
    }
    return catalog;
}

std::optional<Reading> find_site(const std::vector<std::string>& folders, std::string_view id) {
    const bool plain = is_plain_id(id);
    for (const std::string& folder : folders) {
        int error = 0;
        for (const std::string& path : files_in(folder, error)) {
            const whole_file::Contents contents = whole_file::read(path, largest_file);
            // A file that cannot be read, or too large, has no id: it hides
            // nothing.
            if (contents.error != 0 || contents.too_large || contents.not_a_file) continue;
            if (plain && !may_hold(contents.bytes, id)) continue;
            Reading reading = load_definition(path, contents.bytes);
            if (reading.id == id) return reading;
        }
    }
    return std::nullopt;
}

std::optional<Reading> find_named_site(const std::vector<std::string>& folders,
                                       std::string_view id) {
    // A name with a slash or a dot first would be some other file's.
    if (id.empty() || id.find('/') != std::string_view::npos || id.starts_with('.')) return {};
    for (const std::string& folder : folders) {
        for (const char* extension : {".yml", ".yaml"}) {
            const std::string path = folder + "/" + std::string(id) + extension;
            const whole_file::Contents contents = whole_file::read(path, largest_file);
            if (contents.error != 0 || contents.too_large || contents.not_a_file) continue;
            Reading reading = load_definition(path, contents.bytes);
            if (reading.id == id) return reading;
        }
    }
    return std::nullopt;
}

std::string site_list(const SiteCatalog& catalog) {
    std::string lines;
    for (const CatalogEntry& entry : catalog.entries) {
        const Reading& reading = entry.reading;
        lines += column(reading.id) + "\t" + column(reading.name) + "\t";
        switch (entry.state()) {
            case SiteState::ready:
                lines += "ready\t" + without_controls(reading.file);
                break;
            case SiteState::refused:
                lines += "refused\t" + *reading.refusal();
                break;
            case SiteState::hidden:
                lines += "hidden\t" + refusal_line(reading.file, 0, "hidden by " + entry.hidden_by);
                break;
        }
        lines += "\n";
    }
    return lines;
}

}  // namespace definitions
