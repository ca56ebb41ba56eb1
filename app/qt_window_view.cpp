// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_window_view.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "app/free_memory.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/result_model.h"
#include "app/result_view.h"
#include "app/window_thread.h"

namespace {

// Window's thread. Controls without a visible text (the list, the banner)
// keep theirs in the window title, which a child never shows, so a text
// written to them still reads back.
QString text_of(const QWidget& widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    return widget.windowTitle();
}

void set_text_of(QWidget& widget, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(text);
    } else {
        widget.setWindowTitle(text);
    }
}

}  // namespace

QtWindowView::QtWindowView(MainWindow& window, WindowThread& window_thread)
    : window_(window), window_thread_(window_thread) {}

void QtWindowView::show_status(const Text& text) {
    window_thread_.call([&] {
        set_text_of(window_.control(Control::透明标签1), to_qstring(text));
        ++statuses_shown_;
    });
}

void QtWindowView::show_site(const Text& site) {
    window_thread_.call([&] { window_.show_site(to_qstring(site)); });
}

std::uint64_t QtWindowView::statuses_shown() {
    return window_thread_.call_for_result([&] { return statuses_shown_; });
}

void QtWindowView::set_busy(bool busy) {
    window_thread_.call([&] { window_.show_busy(busy); });
}

void QtWindowView::set_text(Control control, const Text& text) {
    window_thread_.call([&] { set_text_of(window_.control(control), to_qstring(text)); });
}

Text QtWindowView::get_text(Control control) {
    return window_thread_.call_for_result(
        [&] { return to_text(text_of(window_.control(control))); });
}

void QtWindowView::set_visible(Control control, bool visible) {
    window_thread_.call([&] { window_.control(control).setVisible(visible); });
}

void QtWindowView::list_clear() {
    window_thread_.call([&] {
        window_.results().clear();
        // A big page's rows go back to the system with the list, not only to
        // the heap.
        give_back_free_memory();
    });
}

int QtWindowView::list_add_row() {
    return window_thread_.call_for_result([&] { return window_.results().add_row(); });
}

void QtWindowView::list_set_cell(int row, int column, const Text& text) {
    window_thread_.call([&] { window_.results().set_cell(row, column, text); });
}

Text QtWindowView::list_cell(int row, int column) {
    return window_thread_.call_for_result([&] { return window_.results().cell(row, column); });
}

int QtWindowView::list_selected_row() {
    return window_thread_.call_for_result([&] {
        const QItemSelectionModel* selection = window_.result_list().selectionModel();
        if (selection == nullptr) return -1;
        const QModelIndexList rows = selection->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    });
}

void QtWindowView::message_box(const Text& text) {
    window_thread_.call([&] {
        // No owner window; modal for the whole application.
        QMessageBox box(QMessageBox::NoIcon, ui_text("信息："), to_qstring(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        // At start-up the box is the only window on the screen: closing it
        // must not end the program, whose window is yet to show.
        box.setAttribute(Qt::WA_QuitOnClose, false);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    });
}
