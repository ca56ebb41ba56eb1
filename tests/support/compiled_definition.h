// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "search/definitions/definition_loader.h"
#include "search/reading/compiled_site.h"
#include "search/search_site.h"

// A site definition written by a test, loaded and compiled as the program
// does it; a refusal throws, with its reason.
inline DefinitionSite compiled_definition(const std::string& yaml,
                                          reading::SettingValues settings = {}) {
    const definitions::Reading read = definitions::load_definition("test.yml", yaml);
    if (const std::string* refusal = read.refusal()) throw std::runtime_error(*refusal);
    auto site = reading::compile_site(*read.site(), read.file);
    if (const std::string* refusal = std::get_if<std::string>(&site)) {
        throw std::runtime_error(*refusal);
    }
    return {.compiled = std::make_shared<const reading::CompiledSite>(
                std::get<reading::CompiledSite>(std::move(site))),
            .settings = std::move(settings)};
}
