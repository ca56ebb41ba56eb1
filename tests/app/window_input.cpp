// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_input.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>
#include <QWidget>
#include <QWindow>

void queue_click(QWidget& widget) {
    QMetaObject::invokeMethod(
        &widget, [&widget] { QTest::mouseClick(&widget, Qt::LeftButton); }, Qt::QueuedConnection);
}

bool queue_close_request(QWidget& window) {
    QWindow* handle = window.window()->windowHandle();
    if (handle == nullptr) return false;
    // A close event to the platform window is what its close box sends.
    QCoreApplication::postEvent(handle, new QCloseEvent());
    return true;
}

void queue_key(QWidget& window, Qt::Key key) {
    QMetaObject::invokeMethod(
        &window, [&window, key] { QTest::keyClick(&window, key); }, Qt::QueuedConnection);
}
