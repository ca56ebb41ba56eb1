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
        EXPECT_EQ(unreachable_display(c.places), c.line);
    }
}

}  // namespace
