// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_input.h"

#include <qpa/qwindowsysteminterface.h>

#include <QWidget>
#include <QWindow>

bool queue_click(QWidget& widget) {
    QWidget* top = widget.window();
    QWindow* handle = top->windowHandle();
    if (handle == nullptr) return false;
    const QPointF local = widget.mapTo(top, widget.rect().center());
    const QPointF global = top->mapToGlobal(local);
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
    return true;
}
