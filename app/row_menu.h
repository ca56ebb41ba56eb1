// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenu>

class QAction;

// The result list's menu for one row: what a double-click does, the same
// resolution ending on the clipboard, and the row's detail-page address
// copied without a user name or password. Each item has an accelerator, so the menu works from
// the keyboard alone.
class RowMenu final : public QMenu {
    Q_OBJECT

  public:
    explicit RowMenu(QWidget* parent);
    RowMenu(const RowMenu&) = delete;
    RowMenu& operator=(const RowMenu&) = delete;

  signals:
    void open_chosen();
    void copy_magnet_chosen();
    void copy_address_chosen();

  private:
    QAction* add_item(const char* caption, const char16_t* name, void (RowMenu::*chosen)());
};
