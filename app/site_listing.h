// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "search/definitions/site_catalog.h"

// Answers --list-sites, with no display: one line per definition file found
// in the folders `places` name, on standard output, as
// definitions::site_list writes them, each site read whole (loaded and
// compiled); one line when there is none, naming the folder to put them in;
// and one line on standard error for each folder that is there but cannot be
// listed, the others listed all the same. Gives the exit status, 0: a refused
// file or folder is a finding of the list, not a failure of it.
int list_sites(const definitions::CatalogPlaces& places);
