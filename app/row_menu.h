// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMenu>

class QAction;

// The result list's menu for one row: what a double-click does, the same
// resolution ending on the clipboard, and the row's detail-page address
// copied without a user name or password; for a row whose own link is a file
// to fetch (a .torrent file), that address too, copied so. Each item has an
// accelerator, so the menu works from the keyboard alone.
class RowMenu final : public QMenu {
    Q_OBJECT

  public:
    explicit RowMenu(QWidget* parent);
    RowMenu(const RowMenu&) = delete;
    RowMenu& operator=(const RowMenu&) = delete;

    // Whether the menu offers the copy of the row's file address, from now
    // on. An item not offered is not in the menu at all: a screen reader
    // meets only the items that a person sees.
    void offer_file_address(bool offered);

  signals:
    // Emitted as the menu is about to show, while its items can still change.
    void opening();
    void open_chosen();
    void copy_magnet_chosen();
    void copy_address_chosen();
    void copy_file_address_chosen();

  private:
    QAction* add_item(const char* caption, const char16_t* name, void (RowMenu::*chosen)());

    QAction* file_address_item_ = nullptr;
};
