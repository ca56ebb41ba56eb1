// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/display_check.h"

#include <QStringList>
#include <cstdio>

#include "app/command_line.h"

namespace {

// QT_QPA_PLATFORM may name several platforms, to be tried in turn.
bool needs_a_display(const QString& platforms) {
    if (platforms.isEmpty()) return true;
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name != QStringLiteral("xcb") && !name.startsWith(QStringLiteral("wayland"))) {
            return false;
        }
    }
    return true;
}

QString variable(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

std::optional<std::string> missing_display(const DisplayPlaces& places) {
    if (!places.display.isEmpty() || !places.wayland_display.isEmpty() ||
        !places.display_option.isEmpty()) {
        return std::nullopt;
    }
    const QString platform =
        places.platform_option.isEmpty() ? places.qt_qpa_platform : places.platform_option;
    if (!needs_a_display(platform)) return std::nullopt;
    return "chenglan: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

bool report_missing_display(const CommandLine& command_line) {
    const std::optional<std::string> line =
        missing_display({.platform_option = command_line.platform,
                         .display_option = command_line.display,
                         .qt_qpa_platform = variable("QT_QPA_PLATFORM"),
                         .display = variable("DISPLAY"),
                         .wayland_display = variable("WAYLAND_DISPLAY")});
    if (!line) return false;
    std::fputs((*line + "\n").c_str(), stderr);
    std::fflush(stderr);
    return true;
}
