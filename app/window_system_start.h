// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

struct PluginsTried;

// Stands around the window system's start (QApplication's constructor), on
// the main thread. Where Qt cannot open the display it names, or finds no
// platform plugin, it gives up with an abort (status 134) and advice to
// reinstall the program. Meanwhile Qt's messages are held: if Qt gives up,
// the person reads the one line that `failure_line` makes of what Qt said of
// the plugins it tried (after Qt's messages when `show_qt_messages`), and the
// process ends with status 1. Once the window system has started, the held
// messages are passed on as Qt would have written them.
class WindowSystemStartWatch {
  public:
    using FailureLine = std::function<std::string(const PluginsTried& tried)>;

    WindowSystemStartWatch(FailureLine failure_line, bool show_qt_messages);
    ~WindowSystemStartWatch();
    WindowSystemStartWatch(const WindowSystemStartWatch&) = delete;
    WindowSystemStartWatch& operator=(const WindowSystemStartWatch&) = delete;
};
