// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/display_check.h"

#include <gtest/gtest.h>

namespace {

struct DisplayCase {
    const char* name;
    DisplayPlaces places;
    bool missing;
};

DisplayPlaces places(const char* platform_option, const char* display_option,
                     const char* qt_qpa_platform, const char* display,
                     const char* wayland_display) {
    return {QString::fromLatin1(platform_option), QString::fromLatin1(display_option),
            QString::fromLatin1(qt_qpa_platform), QString::fromLatin1(display),
            QString::fromLatin1(wayland_display)};
}

TEST(DisplayCheck, OnlyAPlatformThatNeedsADisplayAndFindsNoneIsRefused) {
    const DisplayCase cases[] = {
        {"nothing set", places("", "", "", "", ""), true},
        {"DISPLAY", places("", "", "", ":0", ""), false},
        {"WAYLAND_DISPLAY", places("", "", "", "", "wayland-0"), false},
        {"-display", places("", ":1", "", "", ""), false},
        {"-platform offscreen", places("offscreen", "", "", "", ""), false},
        {"QT_QPA_PLATFORM offscreen", places("", "", "offscreen", "", ""), false},
        {"QT_QPA_PLATFORM minimal with options", places("", "", "minimal:enable_fonts", "", ""),
         false},
        {"-platform xcb", places("xcb", "", "", "", ""), true},
        {"-platform before the variable", places("xcb", "", "offscreen", "", ""), true},
        {"QT_QPA_PLATFORM wayland;xcb", places("", "", "wayland;xcb", "", ""), true},
        {"QT_QPA_PLATFORM wayland-egl", places("", "", "wayland-egl", "", ""), true},
        {"a list with one that needs none", places("", "", "xcb;offscreen", "", ""), false},
        {"-platform linuxfb", places("linuxfb", "", "", "", ""), false},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> line = missing_display(c.places);
        EXPECT_EQ(line.has_value(), c.missing);
        if (line) {
            EXPECT_EQ(*line,
                      "chenglan: no display to open a window on: neither DISPLAY nor "
                      "WAYLAND_DISPLAY is set");
        }
    }
}

}  // namespace

namespace {

// A display that is named but cannot be reached: the line names what the
// platform asked for would have tried, quoted as text from outside.
TEST(DisplayCheck, AnUnreachableDisplayIsNamedAsThePlatformWouldHaveTriedIt) {
    const struct {
        const char* name;
        DisplayPlaces places;
        const char* line;
    } cases[] = {
        {"DISPLAY", places("", "", "", ":99", ""),
         "chenglan: cannot open a window: the display \":99\" cannot be reached"},
        {"-display before DISPLAY", places("", ":7", "", ":99", ""),
         "chenglan: cannot open a window: the display \":7\" cannot be reached"},
        {"WAYLAND_DISPLAY", places("", "", "", "", "wayland-9"),
         "chenglan: cannot open a window: the Wayland display \"wayland-9\" cannot be reached"},
        {"both, Qt's choice", places("", "", "", ":99", "wayland-9"),
         "chenglan: cannot open a window: neither the display \":99\" nor the Wayland display "
         "\"wayland-9\" can be reached"},
        {"both, xcb asked for", places("", "", "xcb", ":99", "wayland-9"),
         "chenglan: cannot open a window: the display \":99\" cannot be reached"},
        {"both, -platform wayland", places("wayland", "", "xcb", ":99", "wayland-9"),
         "chenglan: cannot open a window: the Wayland display \"wayland-9\" cannot be reached"},
        {"a platform that needs none", places("", "", "linuxfb", ":99", ""),
         "chenglan: cannot open a window: the window system did not start"},
        {"a display that steers the terminal", places("", "", "", ":9\x1B]0;x\x07", ""),
         "chenglan: cannot open a window: the display \":9\\x1B]0;x\\x07\" cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_system_failure(c.places, {}), c.line);
    }
}

// A plugin that is not installed is named, with the package that brings it
// where the program knows it; a plugin that was there but did not start is
// told by the display it would have tried.
TEST(DisplayCheck, APluginThatIsNotInstalledIsNamedWithItsPackage) {
    const QStringList none;
    const struct {
        const char* name;
        DisplayPlaces places;
        QStringList not_found;
        QStringList not_started;
        const char* line;
    } cases[] = {
        {"Wayland asked for, its display named",
         places("", "", "wayland", "", "wayland-0"),
         {QStringLiteral("wayland")},
         none,
         "chenglan: cannot open a window: the platform plugin \"wayland\" is not installed (it "
         "comes with the Debian package qt6-wayland)"},
        {"Wayland's EGL plugin",
         places("", "", "wayland-egl", "", "wayland-0"),
         {QStringLiteral("wayland-egl")},
         none,
         "chenglan: cannot open a window: the platform plugin \"wayland-egl\" is not installed (it "
         "comes with the Debian package qt6-wayland)"},
        {"X11, Qt's choice",
         places("", "", "", ":0", ""),
         {QStringLiteral("xcb")},
         none,
         "chenglan: cannot open a window: the platform plugin \"xcb\" is not installed (it comes "
         "with the Debian package libqt6gui6)"},
        {"a plugin nobody makes",
         places("", "", "nosuch", ":0", ""),
         {QStringLiteral("nosuch")},
         none,
         "chenglan: cannot open a window: the platform plugin \"nosuch\" is not installed"},
        {"one missing, the next one's display unreachable",
         places("", "", "wayland;xcb", ":99", "wayland-0"),
         {QStringLiteral("wayland")},
         {QStringLiteral("xcb")},
         "chenglan: cannot open a window: the display \":99\" cannot be reached; the platform "
         "plugin \"wayland\" is not installed (it comes with the Debian package qt6-wayland)"},
        {"two missing",
         places("", "", "wayland;xcb", ":0", "wayland-0"),
         {QStringLiteral("wayland"), QStringLiteral("xcb")},
         none,
         "chenglan: cannot open a window: the platform plugin \"wayland\" is not installed (it "
         "comes with the Debian package qt6-wayland); the platform plugin \"xcb\" is not "
         "installed (it comes with the Debian package libqt6gui6)"},
        {"only plugins that did not start",
         places("", "", "wayland;xcb", ":99", "wayland-9"),
         none,
         {QStringLiteral("wayland"), QStringLiteral("xcb")},
         "chenglan: cannot open a window: neither the display \":99\" nor the Wayland display "
         "\"wayland-9\" can be reached"},
        {"a name that steers the terminal",
         places("", "", "", ":0", ""),
         {QStringLiteral("x\x1B]0;t\x07")},
         none,
         "chenglan: cannot open a window: the platform plugin \"x\\x1B]0;t\\x07\" is not "
         "installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_system_failure(c.places,
                                        {.not_found = c.not_found, .not_started = c.not_started}),
                  c.line);
    }
}

}  // namespace
