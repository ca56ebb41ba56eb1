// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// Runs the window thread's events until `done` holds. Returns false after
// ten seconds, which only a hang reaches.
[[nodiscard]] bool process_events_until(const std::function<bool()>& done);
