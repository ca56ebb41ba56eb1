// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "search/definitions/definition_loader.h"
#include "search/reading/compiled_site.h"

// A definition written in a test, loaded and compiled as the program does;
// the test fails at once when either step refuses it.
inline reading::CompiledSite site_from(std::string_view yaml) {
    const definitions::Reading reading = definitions::load_definition("test.yml", yaml);
    if (const std::string* refusal = reading.refusal()) {
        ADD_FAILURE() << "refused while loading: " << *refusal;
        throw std::runtime_error(*refusal);
    }
    auto compiled = reading::compile_site(*reading.site(), "test.yml");
    if (const std::string* refusal = std::get_if<std::string>(&compiled)) {
        ADD_FAILURE() << "refused while compiling: " << *refusal;
        throw std::runtime_error(*refusal);
    }
    return std::get<reading::CompiledSite>(std::move(compiled));
}

// The refusal of a definition that loads but does not compile; empty when it
// compiles.
inline std::string compile_refusal(std::string_view yaml) {
    const definitions::Reading reading = definitions::load_definition("test.yml", yaml);
    if (const std::string* refusal = reading.refusal()) return "load: " + *refusal;
    auto compiled = reading::compile_site(*reading.site(), "test.yml");
    if (const std::string* refusal = std::get_if<std::string>(&compiled)) return *refusal;
    return {};
}
