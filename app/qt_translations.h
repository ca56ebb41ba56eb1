// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Has Qt's own texts (the message box's button, the edit boxes' context
// menus) in Chinese, as the rest of the window is. Where Qt's Chinese
// translations are not installed, its English stays and nothing else
// changes. Window's thread, once the application object exists; later calls
// do nothing.
void use_qt_chinese_texts();
