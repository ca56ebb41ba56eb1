// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QThread>
#include <functional>
#include <vector>

#include "app/main_window.h"
#include "app/qt_window_parts.h"
#include "event_wait.h"
#include "search/program_state.h"

// A main window with its operations, whose hand-offs to the desktop are
// recorded instead of carried out; magnet links count as taken.
class WindowFixture : public testing::Test {
  protected:
    template <class Widget = QWidget>
    [[nodiscard]] Widget* find(const char16_t* name) const {
        return window.findChild<Widget*>(QString::fromUtf16(name));
    }

    MainWindow window;
    // Written by the hand-off, which runs on the window's thread.
    std::vector<QString> handed_off;
    std::vector<bool> handed_off_on_window_thread;
    // Written by the calling thread; read once it is done.
    std::vector<QString> links_handed_off;
    QtWindowParts operations{
        window,
        [this](const QString& address) {
            handed_off.push_back(address);
            handed_off_on_window_thread.push_back(QThread::currentThread() == window.thread());
        },
        [this](const QString& link, const std::function<bool()>&) {
            links_handed_off.push_back(link);
            return Desktop::HandOff{.taken = true, .failed_later = {}};
        }};
    ProgramState state;
};
