// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_input.h"

#include <qpa/qwindowsysteminterface.h>

#include <QWidget>
#include <QWindow>

namespace {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

}  // namespace

bool queue_click(QWidget& widget) {
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    if (handle == nullptr) return false;
    const QPointF local = widget.mapTo(top, widget.rect().center());
    const QPointF global = top->mapToGlobal(local);
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
    return true;
}

bool queue_close_request(QWidget& window) {
    QWindow* handle = window.window()->windowHandle();
    if (handle == nullptr) return false;
    QWindowSystemInterface::handleCloseEvent<Queued>(handle);
    return true;
}

bool queue_key(QWidget& window, Qt::Key key) {
    QWindow* handle = window.window()->windowHandle();
    if (handle == nullptr) return false;
    QWindowSystemInterface::handleKeyEvent<Queued>(handle, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<Queued>(handle, QEvent::KeyRelease, key, Qt::NoModifier);
    return true;
}
