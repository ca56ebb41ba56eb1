// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"

#include <QApplication>
#include <optional>

#include "app/event_handlers.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/qt_window_parts.h"
#include "app/window_system_start.h"
#include "search/program_state.h"
#include "web/curl_session.h"

namespace {

// The exit step: the one value that the run keeps to its end.
void release_selected_link(ProgramState& state) { state.selected_link = Text(); }

}  // namespace

int run_program(int argc, char** argv, const DisplayPlaces& display, ShellHandOff hand_off,
                const WorkflowFactory& make_workflows, const SettingsInForce* settings,
                const StartedStep& window_system_started) {
    std::optional<WindowSystemStartWatch> start_watch(
        std::in_place,
        [&display](const PluginsTried& tried) { return window_system_failure(display, tried); },
        web_settings()->report_transfers);
    QApplication application(argc, argv);
    start_watch.reset();
    if (window_system_started) window_system_started();
    // The desktop entry's name: a Wayland compositor matches the window to
    // its entry (icon, name, task switcher) by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.chenglan"));
    substitute_windows_fonts();
    ProgramState state;

    MainWindow window;
    QtWindowParts operations(window, std::move(hand_off));
    const WindowParts parts = operations.parts();
    EventHandlers handlers(window, parts, state, make_workflows(parts, state));
    if (settings != nullptr) handlers.use_choices(*settings);

    // The loop runs from here on; the window shows once the update check has
    // ended, and the loop goes on until the window closes.
    handlers.window_created([&window] { window.show_centred(); });
    QApplication::exec();

    // The window has closed. Nothing under way is wanted any more: the
    // transfers stop, the threads end within a fraction of a second, and then
    // everything goes in the order it came, the window system last.
    handlers.window_closed();
    operations.close();
    release_selected_link(state);
    return 0;
}
