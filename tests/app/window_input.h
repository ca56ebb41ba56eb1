// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

class QWidget;

// A left click in the middle of `widget` as the window system delivers one:
// queued with the window system's other events and handled, in order, by the
// next loop on the window's thread that takes user input. (QTest's clicks are
// handled on the spot, which no real click is.) False when the widget's
// window has not been shown yet. Window's thread.
[[nodiscard]] bool queue_click(QWidget& widget);

// What the window system sends for the close box, Alt+F4 or the system menu,
// queued the same way. False when `window` has not been shown yet.
[[nodiscard]] bool queue_close_request(QWidget& window);

// A press and release of `key` on `window`, queued the same way. False when
// `window` has not been shown yet.
[[nodiscard]] bool queue_key(QWidget& window, Qt::Key key);
