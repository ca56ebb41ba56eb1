// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class WindowView;
class WorkScheduler;
class Desktop;

// The three parts through which the workflows reach the window, the running
// of their work and the desktop, for those that use all three. One object
// may stand behind several of them; each must outlive whatever is given the
// parts.
struct WindowParts {
    WindowView& view;
    WorkScheduler& scheduler;
    Desktop& desktop;
};
