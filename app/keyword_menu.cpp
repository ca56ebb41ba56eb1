// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/keyword_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "app/qt_text.h"
#include "search/texts.h"

KeywordMenu::KeywordMenu(QLineEdit& box) : QObject(&box), box_(box) {
    // With a custom policy the box no longer shows Qt's own menu: it emits
    // customContextMenuRequested, and popup() builds a menu with the extra items.
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click and the Menu key come as the box's context menu request.
    connect(&box, &QWidget::customContextMenuRequested, this,
            [this](QPoint where) { popup(box_.mapToGlobal(where)); });
    auto* shift_f10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &box);
    shift_f10->setContext(Qt::WidgetShortcut);
    // WidgetShortcut fires only while the box has focus; the menu then opens at the centre of the
    // text cursor's rectangle, mapped to screen coordinates.
    connect(shift_f10, &QShortcut::activated, this, [this] {
        popup(box_.mapToGlobal(box_.inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
    });
}

// Only stored: the menu is built anew at each popup, so the new state shows from the next one.
void KeywordMenu::show_memory(bool on, bool can_turn_on) {
    on_ = on;
    can_turn_on_ = can_turn_on;
}

void KeywordMenu::popup(QPoint where) {
    const ChoiceTexts& texts = choice_texts();
    QMenu* menu = box_.createStandardContextMenu();
    menu->setObjectName(QStringLiteral("keyword_menu"));
    // Each popup makes a fresh menu, freed once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* set_site = menu->addAction(to_qstring(texts.set_site_item));
    set_site->setObjectName(QStringLiteral("set_site"));
    connect(set_site, &QAction::triggered, this, &KeywordMenu::set_site_chosen);
    QAction* remember = menu->addAction(
        to_qstring(can_turn_on_ ? texts.remember_item : texts.remember_kept_off_item));
    remember->setObjectName(QStringLiteral("remember"));
    remember->setCheckable(true);
    remember->setChecked(on_);
    remember->setEnabled(can_turn_on_);
    // Connected after setChecked, so setting the shown state does not emit remember_switched; only
    // the user's toggle does.
    connect(remember, &QAction::toggled, this, &KeywordMenu::remember_switched);
    QAction* forget = menu->addAction(to_qstring(texts.forget_item));
    forget->setObjectName(QStringLiteral("forget"));
    connect(forget, &QAction::triggered, this, &KeywordMenu::forget_chosen);
    menu->popup(where);
}
