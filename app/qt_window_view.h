// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "search/window_view.h"

class MainWindow;
class WindowThread;

// The window's view over the Qt main window. Any thread may call it: each
// call is carried out on the window's thread (see WindowThread), which alone
// touches the widgets.
class QtWindowView final : public WindowView {
  public:
    // `window_thread` is the one the scheduler and the desktop use too; both
    // it and `window` must outlive this view.
    QtWindowView(MainWindow& window, WindowThread& window_thread);
    QtWindowView(const QtWindowView&) = delete;
    QtWindowView& operator=(const QtWindowView&) = delete;

    void show_status(const Text& text) override;
    void show_site(const Text& site) override;
    void set_text(Control control, const Text& text) override;
    [[nodiscard]] Text get_text(Control control) override;
    void set_visible(Control control, bool visible) override;

    void list_clear() override;
    int list_add_row() override;
    void list_set_cell(int row, int column, const Text& text) override;
    [[nodiscard]] Text list_cell(int row, int column) override;
    [[nodiscard]] int list_selected_row() override;

    void message_box(const Text& text) override;
    void set_busy(bool busy) override;
    [[nodiscard]] std::uint64_t statuses_shown() override;

  private:
    MainWindow& window_;
    WindowThread& window_thread_;
    // Window's thread only.
    std::uint64_t statuses_shown_ = 0;
};
