// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>

#include "search/window_parts.h"
#include "search/workflows.h"
#include "text/text.h"

class MainWindow;
struct WindowParts;
class PersonalChoices;
struct SettingsInForce;
struct ProgramState;

// What the window's events do: each handler starts a workflow through the
// entry points given at construction, which it owns. All handlers run on the
// window's thread and return at once. The search click and the paging
// commands carry the keyword the box held at the click: the workflows may
// run them later, in the order made.
class EventHandlers final : public QObject {
  public:
    EventHandlers(MainWindow& window, const WindowParts& parts, ProgramState& state,
                  Workflows workflows);
    EventHandlers(const EventHandlers&) = delete;
    EventHandlers& operator=(const EventHandlers&) = delete;

    // The window's created event: the update check, which calls `done` once
    // it has ended; the window is shown only then.
    void window_created(std::function<void()> done);
    // The window has closed: the workflows call off what is under way.
    void window_closed();
    // From now on the keyword box's menu sets the search site and the
    // memory of keywords, from `settings` on; a search with the placeholder
    // root asks for a site first, and a search made is kept while the
    // memory is on. Without it the box keeps nothing and asks nothing.
    void use_choices(const SettingsInForce& settings);

  private:
    [[nodiscard]] Text keyword();
    void search();
    void page(Paging paging);
    void list_double_clicked();
    void copy_magnet();
    void copy_address();
    void row_menu_opening();
    void copy_file_address();
    // The double-click's steps, with `resolution` as the worker's workflow.
    void resolve_selected_row(const std::function<void(RowLinks)>& resolution);
    void banner_pressed();

    MainWindow& window_;
    WindowView& view_;
    WorkScheduler& scheduler_;
    Desktop& desktop_;
    ProgramState& state_;
    Workflows workflows_;
    PersonalChoices* choices_ = nullptr;
};
