// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTableView>

// The result list's view. Its double-click event fires on the second press,
// after the first click has selected the row under the pointer, wherever in
// the list the pointer is (also below the last row).
class ResultView final : public QTableView {
    Q_OBJECT

  public:
    explicit ResultView(QWidget* parent = nullptr);
    ResultView(const ResultView&) = delete;
    ResultView& operator=(const ResultView&) = delete;

    // Whether the list is being filled: told to screen readers as the list's
    // busy state, and in its description.
    void show_busy(bool busy);

  signals:
    void double_clicked();
    // Return or Enter on the current row, which is selected first: what a
    // double-click on it does.
    void open_requested();
    // The row's menu is asked for, by the right button on a row, the Menu
    // key or Shift+F10; the row is selected first. `where` is in global
    // coordinates.
    void menu_requested(QPoint where);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool busy_ = false;
    QString idle_description_;
    // Selects the current row; false when there is none.
    bool select_current_row();
    void request_menu_at_current_row();
};
