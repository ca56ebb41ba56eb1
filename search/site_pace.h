// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "web/keep_going.h"

// For the workflows' own files only.
//
// A site's definition may ask for a pause between two requests to it
// (requestDelay): sites that ask for one refuse or ban a client that sends
// faster. Every request to a site, from any thread, takes its turn here.

// Waits, on the calling thread, until a request to the site `site_id` may be
// sent at least `delay_seconds` after the one before it, and books that
// moment for it. Gives false, at once, when `keep_going` calls the wait off
// (a close, a new search): the turn is then given back unused. Safe to call
// from any number of threads at once.
[[nodiscard]] bool wait_for_turn(std::string_view site_id, double delay_seconds,
                                 const KeepGoing& keep_going);
