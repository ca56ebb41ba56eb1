// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "text/text.h"

// The controls of the main window, by their names in the window.
enum class Control {
    编辑框1,      // the keyword box
    按钮1,        // search
    按钮4,        // hidden; runs the update check
    透明标签3,    // the hint
    标签1,        // "新版下载地址："
    编辑框2,      // the new-version download address
    透明标签1,    // the status label
    超级列表框1,  // the result list
    透明标签2,    // the second add-next-page trigger
    按钮3,        // next page
    按钮2,        // add next page
    图片框10,     // the banner
};

// What the workflows see and change of the main window: its controls, the
// result list, the status and the message box. Every operation may be called
// from any thread: a worker's call is carried out by the window's thread and
// returns once it has taken effect, so one thread's calls take effect in the
// order issued and a read sees that thread's earlier updates. Once the
// program closes, a worker's call throws instead (the window no longer takes
// any), which ends the worker's run.
// Rows and columns of the result list count from 0.
class WindowView {
  public:
    virtual ~WindowView() = default;

    virtual void show_status(const Text& text) = 0;
    // Names, beside the window's caption, the site the list came from when
    // that needs saying (a mirror, or a new address); empty names none.
    virtual void show_site(const Text& site) = 0;
    virtual void set_text(Control control, const Text& text) = 0;
    [[nodiscard]] virtual Text get_text(Control control) = 0;
    virtual void set_visible(Control control, bool visible) = 0;

    virtual void list_clear() = 0;
    // Appends an empty row and gives its index.
    virtual int list_add_row() = 0;
    virtual void list_set_cell(int row, int column, const Text& text) = 0;
    // The whole text of a cell; empty for a cell that does not exist.
    [[nodiscard]] virtual Text list_cell(int row, int column) = 0;
    // The selected row, or -1.
    [[nodiscard]] virtual int list_selected_row() = 0;

    // Title "信息：", one OK button, no icon, modal; returns when it is closed.
    // The box runs a loop of its own meanwhile: the one wait a window's
    // thread does.
    virtual void message_box(const Text& text) = 0;

    // Window's thread: whether commands are under way. The window shows it
    // to the eye (the pointer) and to screen readers (the list is busy).
    virtual void set_busy(bool busy) = 0;
    // How many statuses have been shown so far; a later show_status makes it
    // greater. Read inside WorkScheduler::run_exclusive, it tells whether a
    // status shown there is still the last one.
    [[nodiscard]] virtual std::uint64_t statuses_shown() = 0;
};
