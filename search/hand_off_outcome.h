// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "search/desktop.h"
#include "text/text.h"

struct WindowParts;

// A worker's thread, after a hand-off to the desktop (a magnet link, or the
// torrent file it names): shows `opened` when a program took it. When none
// did, or the handler that counted as taken while it ran then failed,
// `magnet` goes to the clipboard and `not_taken` is shown, so that the link
// is kept for a download tool elsewhere instead of being lost; a late
// failure changes nothing once a newer status has been shown, which is not
// to be undone. Waits for a handler still running, as failed_later does.
void follow_hand_off(const WindowParts& window, const Desktop::HandOff& hand_off,
                     const Text& magnet, const Text& opened, const Text& not_taken);
