// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two Windows font names the window asks for: the keyword box's and
// the dialogs' family, and the underlined link's.
inline constexpr char16_t windows_sans_family[] = u"微软雅黑";
inline constexpr char16_t windows_serif_family[] = u"宋体";

// Lets the two resolve to an installed font that has the Chinese characters.
void substitute_windows_fonts();
