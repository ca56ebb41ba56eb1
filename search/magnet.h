// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text/text.h"

struct WindowParts;

// What a resolution does with the magnet link it cut.
enum class MagnetUse {
    open,  // hands it to the desktop; the clipboard keeps it when no program takes it
    copy,  // puts it on the clipboard, for a download tool elsewhere
};

// Runs on a worker thread of its own: fetches the detail page at `link`, cuts
// out its magnet link and puts it to `use`. A `link` that is itself a magnet
// link is put to `use` at once; one that no request can be made to (another
// scheme, a malformed host or port) gets a status naming its fault, and
// nothing is fetched. Only a magnet link is ever handed
// over, whatever the page holds, and nothing when the page could not be read
// whole. A link that counted as opened while the desktop's handler still
// ran, and that the handler then failed to open, goes to the clipboard after
// all; the worker waits for that handler's end.
void resolve_magnet(const WindowParts& window, const Text& link, MagnetUse use = MagnetUse::open);

// Puts `magnet` to `use`, with the status that says what became of it. On
// a worker: an open waits for the desktop's answer.
void hand_over_magnet(const WindowParts& window, const Text& magnet, MagnetUse use);

// Whether `address` begins with "magnet:", ASCII letters in any case.
[[nodiscard]] bool is_magnet_link(const Text& address);
