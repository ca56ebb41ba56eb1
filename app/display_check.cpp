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

// The displays that `platforms` (Qt's choice when none) would have tried,
// and that did not answer.
std::string unreachable_displays(const DisplayPlaces& places, const QString& platforms) {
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
    if (tried.empty()) return "the window system did not start";
    if (tried.size() == 1) return tried[0] + " cannot be reached";
    return "neither " + tried[0] + " nor " + tried[1] + " can be reached";
}

// The Debian package (12 and 13 alike) that holds the plugin of a platform
// that needs a display; the program names no other.
const char* package_of(const QString& platform) {
    if (is_wayland(platform)) return "qt6-wayland";
    if (is_x11(platform)) return "libqt6gui6";
    return nullptr;
}

std::string not_installed(const QString& platform) {
    std::string reason =
        "the platform plugin " + shown_text::quoted(platform.toStdString()) + " is not installed";
    if (const char* package = package_of(platform)) {
        reason += " (it comes with the Debian package " + std::string(package) + ")";
    }
    return reason;
}

}  // namespace

std::optional<std::string> missing_display(const DisplayPlaces& places) {
    if (!places.display.isEmpty() || !places.wayland_display.isEmpty() ||
        !places.display_option.isEmpty()) {
        return std::nullopt;
    }
    if (!needs_a_display(platform_asked(places))) return std::nullopt;
    return "chenglan: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string window_system_failure(const DisplayPlaces& places, const PluginsTried& tried) {
    std::string line = "chenglan: cannot open a window: ";
    if (tried.not_found.isEmpty()) {
        return line + unreachable_displays(places, platform_asked(places));
    }
    if (!tried.not_started.isEmpty()) {
        line += unreachable_displays(places, tried.not_started.join(QLatin1Char(';'))) + "; ";
    }
    for (qsizetype plugin = 0; plugin < tried.not_found.size(); ++plugin) {
        if (plugin > 0) line += "; ";
        line += not_installed(tried.not_found[plugin]);
    }
    return line;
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
