// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>

// Passes bytes both ways between two connected sockets until either side
// closes or fails, or `stopping` turns true (looked at every 50 ms). Closes
// neither socket.
void relay_bytes(int one, int other, const std::atomic<bool>& stopping);
