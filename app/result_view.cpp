// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/result_view.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

ResultView::ResultView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShadow(QFrame::Sunken);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the list for the next control, as in any list of rows; a
    // table view would keep it to step from cell to cell, selecting rows on
    // the way, and a keyboard user could never get out.
    setTabKeyNavigation(false);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(true);
    // A header press selects nothing and sorts nothing; dragging still moves.
    columns->setSectionsClickable(false);
    columns->setSortIndicatorShown(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionResizeMode(QHeaderView::Interactive);

    // Fixed row heights keep a long list cheap: no row is ever measured.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->hide();

    // Item views draw with the inactive colours while they lack the focus;
    // making those the plain cell colours hides the selection then.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(colours);
}

void ResultView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit double_clicked();
}

bool ResultView::select_current_row() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || selectionModel() == nullptr) return false;
    // Tab into the list makes a row current without selecting it; the
    // handlers read the selection, as they do after a click.
    selectionModel()->select(current,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void ResultView::request_menu_at_current_row() {
    if (!select_current_row()) return;
    const QRect row = visualRect(currentIndex());
    emit menu_requested(viewport()->mapToGlobal(row.center()));
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool shift_only = event->modifiers() == Qt::ShiftModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (select_current_row()) emit open_requested();
        event->accept();
    } else if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shift_only)) {
        request_menu_at_current_row();
        event->accept();
    } else {
        QTableView::keyPressEvent(event);
    }
}

void ResultView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) {
        request_menu_at_current_row();
        return;
    }
    // Below the last row there is no row to act on, hence no menu.
    const QModelIndex row = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!row.isValid()) return;
    setCurrentIndex(row);
    if (select_current_row()) emit menu_requested(event->globalPos());
}

void ResultView::show_busy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    // Qt's own account of a table tells no busy state, so the description
    // says it too, in words a screen reader speaks.
    if (busy) {
        idle_description_ = accessibleDescription();
        setAccessibleDescription(QString::fromUtf8("正在获取结果……"));
    } else {
        setAccessibleDescription(idle_description_);
    }
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}
