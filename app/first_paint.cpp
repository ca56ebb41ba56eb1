// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/first_paint.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

// Watches the window for its first paint, then goes; a child of the context,
// so that it goes with it too.
class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget& window, QObject& context, std::function<void()> then)
        : QObject(&context), window_(window), context_(context), then_(std::move(then)) {
        window_.installEventFilter(this);
    }

  private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            QMetaObject::invokeMethod(&context_, std::move(then_), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

    QWidget& window_;
    QObject& context_;
    std::function<void()> then_;
};

}  // namespace

void after_first_paint(QWidget& window, QObject& context, std::function<void()> then) {
    new FirstPaintWatch(window, context, std::move(then));
}
