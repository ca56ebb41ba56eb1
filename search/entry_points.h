// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/search_site.h"
#include "search/window_parts.h"
#include "search/workflows.h"
#include "text/text.h"

struct NoticeReading;
struct ProgramState;

// Where the workflows go.
struct Sites {
    // Tried in order: at least one.
    std::vector<Text> search_roots;
    Text notice_page;
    // The site definition the searches read through; none for the built-in
    // site. `search_roots` are then its links, or the person's in their place.
    std::optional<DefinitionSite> definition = std::nullopt;
    // Where a row's .torrent file is kept before it goes to the desktop
    // (torrent_folder_from_environment); empty for none.
    std::string torrent_folder = {};
};

// The main window's entry points over the real workflows, which they own.
// The parts of `window`, and `state`, must outlive them. `notice_ahead`, when
// not null, is a reading of the notice page begun at start-up
// (read_notice_ahead): the first update check takes it, and every later one
// reads the page anew.
[[nodiscard]] Workflows make_workflows(const WindowParts& window, ProgramState& state,
                                       const Sites& sites,
                                       std::shared_ptr<NoticeReading> notice_ahead = nullptr);
