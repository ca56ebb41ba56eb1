// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "app/display_check.h"
#include "app/shell_hand_off.h"
#include "search/workflows.h"

struct WindowParts;
struct SettingsInForce;
struct ProgramState;

// Builds the workflows over the window's parts and the program state, once
// both exist.
using WorkflowFactory = std::function<Workflows(const WindowParts& window, ProgramState& state)>;

// Run on the main thread once the window system has started and before the
// window is built: where the program's first threads of its own start. Qt
// changes the environment while it starts (on X11 it takes the start-up
// notice's DESKTOP_STARTUP_ID out of it), and those threads read it (ICU, the
// name resolver); started here, none of them reads it while Qt writes it,
// and they still run while the window is built.
using StartedStep = std::function<void()>;

// The program's run, in order: the window system, the hidden main window, its
// created event (the update check, before the window is shown), the window
// shown centred, the message loop until it closes, and then the close in
// order: everything under way called off, the program's threads ended, the
// exit step, and the window and the window system torn down (which is when
// the desktop's clipboard manager takes what the user copied). Gives the
// exit code, 0. A window system that cannot open `display` ends the process
// with one line that names it, and status 1. With `settings`, the keyword
// box's menu sets the search site and the memory of keywords from them on.
// `window_system_started`, when given, runs as soon as the window system has
// started.
[[nodiscard]] int run_program(int argc, char** argv, const DisplayPlaces& display,
                              ShellHandOff hand_off, const WorkflowFactory& make_workflows,
                              const SettingsInForce* settings = nullptr,
                              const StartedStep& window_system_started = {});
