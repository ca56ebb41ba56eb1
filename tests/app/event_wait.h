// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// Runs the window thread's events until `done` holds. Returns false after
// thirty seconds, which only a hang reaches: on a machine loaded with builds,
// a Debian root being made and a full disk cache, a step that takes 50 ms
// alone has been seen to take ten.
[[nodiscard]] bool process_events_until(const std::function<bool()>& done);
