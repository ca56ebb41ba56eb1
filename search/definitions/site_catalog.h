// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/definitions/definition_loader.h"

// The site definitions a person has put in place: files "*.yml" and "*.yaml"
// in chenglan/sites/ under the XDG data folders, the person's own first.
// Reading the catalog reads every file in it, so it is for a worker thread;
// nothing here keeps state between calls.
namespace definitions {

// The environment's values the folders come from; empty for unset.
struct CatalogPlaces {
    std::string data_home;  // XDG_DATA_HOME
    std::string home;       // HOME
    std::string data_dirs;  // XDG_DATA_DIRS
};

[[nodiscard]] CatalogPlaces places_from_environment();

// The folders that hold definitions, most important first: chenglan/sites/
// under XDG_DATA_HOME (else ~/.local/share), then under each folder of
// XDG_DATA_DIRS (else /usr/local/share:/usr/share). Relative folders are
// passed over, as the XDG rules say, and a folder named twice counts once.
[[nodiscard]] std::vector<std::string> site_folders(const CatalogPlaces& places);

enum class SiteState {
    ready,
    refused,
    // Another file of the same id, in a more important folder or earlier in
    // the same folder, is the one in force.
    hidden,
};

struct CatalogEntry {
    Reading reading;
    // For a hidden file: the file in force for its id.
    std::string hidden_by;

    [[nodiscard]] SiteState state() const;
};

struct SiteCatalog {
    // The folders in order, and in each its files in the byte order of their
    // names.
    std::vector<CatalogEntry> entries;
    // One line for each folder that is there but could not be listed.
    std::vector<std::string> folder_refusals;

    // The file in force for `id`, ready or refused; nullptr when no file has
    // that id. A person's own file hides a system file of the same id even
    // when it is refused: the person meant to replace it, and the refusal
    // says why it cannot be used.
    [[nodiscard]] const CatalogEntry* find(std::string_view id) const;
};

// Regular files (or links to them) only: folders and other things named like
// definitions are passed over; a file that cannot be read is listed, refused.
[[nodiscard]] SiteCatalog read_catalog(const std::vector<std::string>& folders);

// The file in force for `id` in `folders`, as read_catalog(folders).find(id)
// would give it, read whole; nothing when no file has that id. Cheaper than
// the catalog: a file that cannot hold the id in any spelling YAML allows is
// passed over on a look at its bytes, not parsed. For the start of the
// window, which needs only the site chosen.
[[nodiscard]] std::optional<Reading> find_site(const std::vector<std::string>& folders,
                                               std::string_view id);

// The first file named after `id` ("ID.yml", then "ID.yaml", in each folder
// in turn) whose id is `id`, read whole; nothing when there is none. Where a
// person names a file after its site, as is usual, the file in force is this
// one, found at the cost of a look at each folder; find_site says for sure.
[[nodiscard]] std::optional<Reading> find_named_site(const std::vector<std::string>& folders,
                                                     std::string_view id);

// The lines of --list-sites, one per file in catalog order, each ending in
// "\n", four columns parted by tabs:
//     ID  NAME  STATE  WHERE
// STATE is "ready", "refused" or "hidden"; WHERE is the file for a ready
// site, the refusal ("FILE:LINE: reason") for a refused one, and "FILE:
// hidden by OTHER" for a hidden one. An id or name that could not be read is
// "-". Tabs and other control characters within a column are shown as "?".
[[nodiscard]] std::string site_list(const SiteCatalog& catalog);

}  // namespace definitions
