// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>

#include "search/torrent/torrent_fault.h"

// GoogleTest shows a fault in a failed check by its line, not its bytes.
inline void PrintTo(TorrentFault fault, std::ostream* out) { *out << describe(fault); }
