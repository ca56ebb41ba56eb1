// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "search/reading/compiled_site.h"
#include "search/reading/site_request.h"
#include "text/text.h"

// A site that a definition file describes, as a search reads it.
struct DefinitionSite {
    // Read-only: the threads that read its pages share it. Never null.
    std::shared_ptr<const reading::CompiledSite> compiled;
    // What the person set of its settings (the `[site:ID]` section of a
    // settings file); its own defaults stand for the rest.
    reading::SettingValues settings;
};

// The site the searches read: the built-in one, or one a definition
// describes.
struct SearchSite {
    // Tried in order: at least one. For a definition site, its links, or the
    // addresses the person gave in their place (a mirror), each ending in "/".
    std::vector<Text> roots;
    // Empty for the built-in site.
    std::optional<DefinitionSite> definition;
};
