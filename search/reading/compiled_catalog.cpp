// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/compiled_catalog.h"

#include <utility>
#include <variant>

namespace reading {

CompiledCatalog read_compiled_catalog(const std::vector<std::string>& folders) {
    CompiledCatalog out{definitions::read_catalog(folders), {}};
    for (definitions::CatalogEntry& entry : out.catalog.entries) {
        if (entry.state() != definitions::SiteState::ready) continue;
        definitions::Reading& reading = entry.reading;
        auto compiled = compile_site(*reading.site(), reading.file);
        if (std::string* refusal = std::get_if<std::string>(&compiled)) {
            reading.outcome = std::move(*refusal);
        } else {
            out.sites.push_back(std::get<CompiledSite>(std::move(compiled)));
        }
    }
    return out;
}

}  // namespace reading
