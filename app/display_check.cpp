// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/display_check.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "app/command_line.h"
#include "app/error_line.h"
#include "search/shown_text.h"

namespace {

// The platforms asked for, by name without their options: QT_QPA_PLATFORM
// may name several, to be tried in turn. None: Qt's own choice.
QStringList platform_names(const QString& platforms) {
    QStringList names;
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        names.append(entry.section(QLatin1Char(':'), 0, 0).trimmed());
    }
    return names;
}

bool is_x11(const QString& name) { return name == QStringLiteral("xcb"); }
bool is_wayland(const QString& name) { return name.startsWith(QStringLiteral("wayland")); }

bool needs_a_display(const QString& platforms) {
    for (const QString& name : platform_names(platforms)) {
        if (!is_x11(name) && !is_wayland(name)) return false;
    }
    return true;
}

QString platform_asked(const DisplayPlaces& places) {
    return places.platform_option.isEmpty() ? places.qt_qpa_platform : places.platform_option;
}

// Whether any of `platforms` (Qt's choice when none) is one that `matches`.
bool may_try(const QString& platforms, bool (*matches)(const QString&)) {
    const QStringList names = platform_names(platforms);
    return names.isEmpty() || std::any_of(names.begin(), names.end(), matches);
}

QString variable(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

std::optional<std::string> missing_display(const DisplayPlaces& places) {
    if (!places.display.isEmpty() || !places.wayland_display.isEmpty() ||
        !places.display_option.isEmpty()) {
        return std::nullopt;
    }
    if (!needs_a_display(platform_asked(places))) return std::nullopt;
    return "chenglan: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string unreachable_display(const DisplayPlaces& places) {
    const QString platforms = platform_asked(places);
    const QString x_display =
        places.display_option.isEmpty() ? places.display : places.display_option;
    std::vector<std::string> tried;
    if (!x_display.isEmpty() && may_try(platforms, is_x11)) {
        tried.push_back("the display " + shown_text::quoted(x_display.toStdString()));
    }
    if (!places.wayland_display.isEmpty() && may_try(platforms, is_wayland)) {
        tried.push_back("the Wayland display " +
                        shown_text::quoted(places.wayland_display.toStdString()));
    }
    const std::string start = "chenglan: cannot open a window: ";
    if (tried.empty()) return start + "the window system did not start";
    if (tried.size() == 1) return start + tried[0] + " cannot be reached";
    return start + "neither " + tried[0] + " nor " + tried[1] + " can be reached";
}

DisplayPlaces display_places(const CommandLine& command_line) {
    return {.platform_option = command_line.platform,
            .display_option = command_line.display,
            .qt_qpa_platform = variable("QT_QPA_PLATFORM"),
            .display = variable("DISPLAY"),
            .wayland_display = variable("WAYLAND_DISPLAY")};
}

bool report_missing_display(const DisplayPlaces& places) {
    const std::optional<std::string> line = missing_display(places);
    if (!line) return false;
    write_error_line(*line);
    return true;
}
