// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_window_operations.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "app/free_memory.h"
#include "app/link_uri.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/result_model.h"
#include "app/result_view.h"
#include "web/curl_session.h"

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

// The posted form of a background run's `then`: run once on the window's
// thread, and let go of there with all it holds, whichever thread lets go
// of `then` last.
std::function<void()> once_on_window_thread(std::shared_ptr<std::function<void()>> then) {
    return [then = std::move(then)] { std::exchange(*then, nullptr)(); };
}

// A crew thread's, once the work is done: hands `then` to the window's
// thread. A command waits for it, and ends only there, so `then` must not be
// lost: a post refused for want of memory keeps it here and is made again a
// little later, until one goes through or the program closes, after which
// no `then` is made.
void hand_over(WindowThread& window_thread, const std::atomic<bool>& open,
               const std::shared_ptr<std::function<void()>>& then) {
    for (;;) {
        try {
            window_thread.post(once_on_window_thread(then));
            return;
        } catch (...) {
            // Out of memory, all but surely.
            if (!open) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

QtWindowOperations::QtWindowOperations(MainWindow& window, ShellHandOff open_web_address,
                                       ThreadStarter start)
    : QtWindowOperations(window, std::move(open_web_address),
                         desktop_link_hand_off({.show_output = web_settings()->report_transfers}),
                         std::move(start)) {}

QtWindowOperations::QtWindowOperations(MainWindow& window, ShellHandOff open_web_address,
                                       LinkHandOff hand_off_magnet, ThreadStarter start)
    : window_(window),
      open_web_address_(std::move(open_web_address)),
      hand_off_magnet_(std::move(hand_off_magnet)),
      crew_(std::move(start)),
      window_thread_(window) {}

QtWindowOperations::~QtWindowOperations() { close(); }

void QtWindowOperations::close() {
    *open_ = false;
    // Workers waiting for the window's thread wake up now, with WindowClosed,
    // and the transfers see that the program closes: they all end soon.
    window_thread_.close();
    crew_.join_all();
}

void QtWindowOperations::show_status(const Text& text) {
    window_thread_.call([&] {
        set_text_of(window_.control(Control::透明标签1), to_qstring(text));
        ++statuses_shown_;
    });
}

void QtWindowOperations::show_site(const Text& site) {
    window_thread_.call([&] { window_.show_site(to_qstring(site)); });
}

std::uint64_t QtWindowOperations::statuses_shown() {
    return window_thread_.call_for_result([&] { return statuses_shown_; });
}

std::function<bool()> QtWindowOperations::while_open() {
    return [open = open_] { return open->load(); };
}

void QtWindowOperations::set_busy(bool busy) {
    window_thread_.call([&] { window_.show_busy(busy); });
}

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
        crew_.start([workflow = std::move(workflow), argument = std::move(argument)]() mutable {
            try {
                workflow(std::move(argument));
            } catch (...) {
                // Each workflow shows its own failure; what still escapes it,
                // WindowClosed at close among them, must not end the process
                // from this thread.
            }
            // The end of a run: what a big page took while it was read and
            // matched is free now, on this worker's thread.
            give_back_free_memory();
        });
    } catch (...) {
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

void QtWindowOperations::start_background(std::function<void()> work, std::function<void()> then) {
    auto finish = std::make_shared<std::function<void()>>(std::move(then));
    try {
        crew_.start(
            [&window_thread = window_thread_, open = open_, work = std::move(work), finish] {
                work();
                // What a big page took while it was read and matched is free now.
                give_back_free_memory();
                hand_over(window_thread, *open, finish);
            });
    } catch (...) {
        // No thread to be had: the run ends as one whose work failed. Should
        // even this post fail, the caller, on the window's thread, hears it.
        window_thread_.post(once_on_window_thread(finish));
    }
}

void QtWindowOperations::shell_open(const Text& address) {
    window_thread_.call([&] {
        if (open_web_address_) open_web_address_(to_qstring(address));
    });
}

// The hand-off and its wait run on the calling thread, a worker's: the window
// goes on while xdg-open decides. There is no owner window to look for.
Desktop::HandOff QtWindowOperations::open_address(const Text& address) {
    if (!hand_off_magnet_) return {};
    return hand_off_magnet_(to_qstring(address), while_open());
}

// The clipboard belongs to the window system's connection, which only the
// window's thread may use. What it gets is a link, in the form the hand-off
// passes on: pasted, it is the link that xdg-open would have been given.
void QtWindowOperations::set_clipboard(const Text& text) {
    window_thread_.call([&] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(link_uri(to_qstring(text)));
    });
}
