// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "search/definitions/site_catalog.h"
#include "search/reading/compiled_site.h"

// The catalog of site definitions with every file in force read whole: the
// loader's checks and then the compilation of its selectors, templates and
// filters. What the program can search is decided here once, for the site
// list, the site dialog and the choice of a site alike, so that each of them
// gives the same state and the same reason. Reads every file: for a worker
// thread, or for the main thread of a program that opens no window.
namespace reading {

struct CompiledCatalog {
    // The catalog with each refusal of the compilation in place of the
    // definition it refused: an entry's state() and its reading's refusal()
    // are final. A refused file still hides the files of its id after it, as
    // a file the loader refused does.
    definitions::SiteCatalog catalog;
    // The sites that are ready, compiled, in catalog order: one for each
    // entry whose state() is ready, and so at most one for an id.
    std::vector<CompiledSite> sites;
};

// The definitions in `folders` (definitions::site_folders), read and
// compiled. Hidden files are not compiled: they are never used.
[[nodiscard]] CompiledCatalog read_compiled_catalog(const std::vector<std::string>& folders);

}  // namespace reading
