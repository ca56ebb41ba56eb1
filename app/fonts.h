// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Lets the two Windows font names the window asks for ("微软雅黑", "宋体")
// resolve to an installed font that has the Chinese characters.
void substitute_windows_fonts();
