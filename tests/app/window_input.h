// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

class QWidget;

// Input as a person gives it: posted to the window's thread and delivered,
// in order with the window's other events, when its loop gets to it (QTest's
// own clicks are handled on the spot, which no real click is). Each is
// delivered through the window system's way in, so shortcuts and the close
// handling see it as they see real input. Any thread; `widget` must outlive
// the delivery.

// A left click in the middle of `widget`.
void queue_click(QWidget& widget);

// What the window system sends for the close box, Alt+F4 or the system
// menu. False when `window` has not been shown yet.
[[nodiscard]] bool queue_close_request(QWidget& window);

// A press and release of `key` on `window`.
void queue_key(QWidget& window, Qt::Key key);
