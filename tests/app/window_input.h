// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// A left click in the middle of `widget` as the window system delivers one:
// queued with the window system's other events and handled, in order, by the
// next loop on the window's thread that takes user input. (QTest's clicks are
// handled on the spot, which no real click is.) False when the widget's
// window has not been shown yet. Window's thread.
[[nodiscard]] bool queue_click(QWidget& widget);
