// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/row_menu.h"

#include <QAction>

#include "app/qt_text.h"

RowMenu::RowMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("row_menu"));
    setAccessibleName(ui_text("表项菜单"));
    add_item("打开磁力链接(&O)", u"open_magnet", &RowMenu::open_chosen);
    add_item("复制磁力链接(&C)", u"copy_magnet", &RowMenu::copy_magnet_chosen);
    add_item("复制下站地址(&A)", u"copy_address", &RowMenu::copy_address_chosen);
    file_address_item_ =
        add_item("复制种子地址(&T)", u"copy_file_address", &RowMenu::copy_file_address_chosen);
    removeAction(file_address_item_);
    connect(this, &QMenu::aboutToShow, this, &RowMenu::opening);
}

void RowMenu::offer_file_address(bool offered) {
    if (offered == actions().contains(file_address_item_)) return;
    if (offered) {
        addAction(file_address_item_);
    } else {
        removeAction(file_address_item_);
    }
}

QAction* RowMenu::add_item(const char* caption, const char16_t* name, void (RowMenu::*chosen)()) {
    QAction* item = addAction(ui_text(caption));
    item->setObjectName(QString::fromUtf16(name));
    // Held by the item, not the menu: a menu that lets an item go cuts every
    // connection between the two, and the file address's item comes and goes.
    connect(item, &QAction::triggered, item, [this, chosen] { emit(this->*chosen)(); });
    return item;
}
