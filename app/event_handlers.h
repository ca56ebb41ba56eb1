// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>

#include "search/command_queue.h"
#include "search/workflows.h"
#include "text/text.h"

class MainWindow;
class WindowOperations;
struct ProgramState;

// What the window's events do: each handler starts a workflow through the
// entry points given at construction. All handlers run on the window's
// thread and return at once; `search` and `resolve_magnet` go to workers of
// their own. The search click and the paging commands go through a queue:
// while a page is being read, the ones made after it wait for its rows.
class EventHandlers final : public QObject {
  public:
    EventHandlers(MainWindow& window, WindowOperations& operations, ProgramState& state,
                  Workflows workflows);
    EventHandlers(const EventHandlers&) = delete;
    EventHandlers& operator=(const EventHandlers&) = delete;

    // The window's created event: the update check, which calls `done` once
    // it has ended; the window is shown only then.
    void window_created(std::function<void()> done);

  private:
    [[nodiscard]] Text keyword();
    void search();
    void page(int append);
    void list_double_clicked();
    void banner_pressed();

    WindowOperations& operations_;
    ProgramState& state_;
    Workflows workflows_;
    CommandQueue commands_;
};
