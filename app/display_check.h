// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

struct CommandLine;

// What the window system will look for: Qt's -platform and -display options
// and the variables that name a platform and a display. Unset and empty are
// the same.
struct DisplayPlaces {
    QString platform_option;
    QString display_option;
    QString qt_qpa_platform;
    QString display;
    QString wayland_display;
};

// The line (without line end) to write when the window system would find no
// display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set,
// no -display is given, and the platform asked for, if any, is one that
// needs a display (X11's xcb, Wayland's). Qt would abort there, with a
// status of 134 and advice to reinstall the program. Nothing when a window
// can be tried.
[[nodiscard]] std::optional<std::string> missing_display(const DisplayPlaces& places);

// What Qt said of the platform plugins it tried, in the order tried, before
// it gave up. Either list may be empty: Qt's messages were kept back, or Qt
// did not say.
struct PluginsTried {
    // No plugin of that name is installed.
    QStringList not_found;
    // The plugin is there, but could not start, as when its display cannot
    // be reached.
    QStringList not_started;
};

// The line (without line end) for a window system that did not start though
// a display was named. It names each plugin that is not installed, with the
// Debian package that brings it where that is known, and the displays that
// the plugins that were there would have tried: those the platform asked for
// would have tried when Qt named no plugin. Qt would abort there, in its own
// words.
[[nodiscard]] std::string window_system_failure(const DisplayPlaces& places,
                                                const PluginsTried& tried);

// The places for this process: its command line and its environment. Main
// thread, before any other starts.
[[nodiscard]] DisplayPlaces display_places(const CommandLine& command_line);

// missing_display for `places`: writes the line to standard error and gives
// true when there is no display.
[[nodiscard]] bool report_missing_display(const DisplayPlaces& places);
