// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/site_listing.h"

#include <cstdio>
#include <string>
#include <vector>

#include "search/definitions/refusal_line.h"
#include "search/reading/compiled_catalog.h"

namespace {

// Tells a person with no definitions where the program looks first: the
// folder of their own, when there is one.
std::string nothing_found(const std::vector<std::string>& folders) {
    if (folders.empty()) {
        return "No site definitions found, and no folder to look in: XDG_DATA_HOME, HOME and "
               "XDG_DATA_DIRS name none.\n";
    }
    return "No site definitions found: put them, as *.yml or *.yaml files, in " +
           definitions::without_controls(folders.front()) + "\n";
}

}  // namespace

int list_sites(const definitions::CatalogPlaces& places) {
    const std::vector<std::string> folders = definitions::site_folders(places);
    const reading::CompiledCatalog read = reading::read_compiled_catalog(folders);
    const std::string lines = read.catalog.entries.empty() ? nothing_found(folders)
                                                           : definitions::site_list(read.catalog);
    std::fputs(lines.c_str(), stdout);
    for (const std::string& refusal : read.catalog.folder_refusals) {
        std::fprintf(stderr, "chenglan: %s\n", refusal.c_str());
    }
    std::fflush(nullptr);
    return 0;
}
