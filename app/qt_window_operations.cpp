// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_window_operations.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <memory>
#include <system_error>

#include "app/free_memory.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/result_model.h"
#include "app/result_view.h"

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

QtWindowOperations::QtWindowOperations(MainWindow& window, ShellHandOff hand_off,
                                       ThreadStarter start_thread)
    : window_(window),
      hand_off_(std::move(hand_off)),
      start_thread_(std::move(start_thread)),
      window_thread_(window) {}

void QtWindowOperations::show_status(const Text& text) { set_text(Control::透明标签1, text); }

void QtWindowOperations::set_text(Control control, const Text& text) {
    window_thread_.call([&] { set_text_of(window_.control(control), to_qstring(text)); });
}

Text QtWindowOperations::get_text(Control control) {
    return window_thread_.call_for_result(
        [&] { return to_text(text_of(window_.control(control))); });
}

void QtWindowOperations::set_visible(Control control, bool visible) {
    window_thread_.call([&] { window_.control(control).setVisible(visible); });
}

void QtWindowOperations::list_clear() {
    window_thread_.call([&] {
        window_.results().clear();
        // A big page's rows go back to the system with the list, not only to
        // the heap.
        give_back_free_memory();
    });
}

int QtWindowOperations::list_add_row() {
    return window_thread_.call_for_result([&] { return window_.results().add_row(); });
}

void QtWindowOperations::list_set_cell(int row, int column, const Text& text) {
    window_thread_.call([&] { window_.results().set_cell(row, column, text); });
}

Text QtWindowOperations::list_cell(int row, int column) {
    return window_thread_.call_for_result([&] { return window_.results().cell(row, column); });
}

int QtWindowOperations::list_selected_row() {
    return window_thread_.call_for_result([&] {
        const QItemSelectionModel* selection = window_.result_list().selectionModel();
        if (selection == nullptr) return -1;
        const QModelIndexList rows = selection->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    });
}

void QtWindowOperations::message_box(const Text& text) {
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

void QtWindowOperations::start_worker(std::function<void(Text)> workflow, Text argument) {
    try {
        start_thread_([workflow = std::move(workflow), argument = std::move(argument)]() mutable {
            try {
                workflow(std::move(argument));
            } catch (...) {
                // Each workflow shows its own failure; what still escapes it
                // must not end the process from this thread.
            }
            // The end of a run: what a big page took while it was read and
            // matched is free now, on this worker's thread.
            give_back_free_memory();
        });
    } catch (const std::system_error&) {
        // The system has no thread to spare: the click that wanted one is
        // dropped. Let out of the window's event handler, the error would end
        // the program.
    }
}

void QtWindowOperations::run_exclusive(const std::function<void()>& steps) {
    // A block of steps is a batch of its own: the view hears of its rows as
    // soon as it ends instead of when the next batch falls due.
    window_thread_.call([&] {
        steps();
        window_.results().show_pending_rows();
    });
}

void QtWindowOperations::call_later(int milliseconds, std::function<void()> call) {
    window_thread_.post(std::move(call), milliseconds);
}

void QtWindowOperations::run_in_background(std::function<void()> work, std::function<void()> then) {
    // Shared by the two ways `then` may go to the window's thread.
    auto finish = std::make_shared<std::function<void()>>(std::move(then));
    try {
        start_thread_([this, work = std::move(work), finish] {
            try {
                work();
            } catch (...) {
                // `then` learns of the failure from what the work left
                // undone; let out of here it would end the process.
            }
            // What a big page took while it was read and matched is free now.
            give_back_free_memory();
            window_thread_.post(std::move(*finish));
        });
    } catch (const std::system_error&) {
        // No thread to be had: the run ends as one whose work failed.
        window_thread_.post(std::move(*finish));
    }
}

void QtWindowOperations::shell_open(const Text& address) {
    window_thread_.call([&] {
        if (hand_off_) hand_off_(to_qstring(address));
    });
}

// Linux has no owner window to look for: both hand-offs are the same call.
void QtWindowOperations::open_address(const Text& address) { shell_open(address); }
