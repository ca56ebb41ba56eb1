// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "search/magnet.h"
#include "search/search_site.h"
#include "search/workflows.h"

struct WindowParts;

// For the workflows' own files only.

// resolve_magnet for a row of a site read through its definition, on a
// worker of its own. A row that carries its magnet link is handed over at
// once, with no request. Otherwise the row's own link (its download page),
// else its detail page, is read on the site's terms (its header lines, its
// turn), and the definition's download selectors, then its info-hash, give
// the link. A link that is a file, not a magnet link, is a .torrent file:
// fetched on the site's terms, with the row's detail page as its Referer,
// and put to `use` through hand_over_torrent, kept in `torrent_folder`.
void resolve_site_row(const WindowParts& window, const DefinitionSite& site, const RowLinks& links,
                      MagnetUse use, const std::string& torrent_folder);
