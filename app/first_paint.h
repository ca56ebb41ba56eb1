// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QObject;
class QWidget;

// Window's thread: runs `then` once `window` has first been painted, queued
// after the paint rather than inside it, on the thread of `context`; never
// when `context` has gone first. Work that the first sight of the window
// does not need waits for it so, and the window shows as soon as without.
void after_first_paint(QWidget& window, QObject& context, std::function<void()> then);
