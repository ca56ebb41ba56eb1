// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/banner.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "app/png_resource.h"

Banner::Banner(QWidget* parent)
    : PressableLabel(parent),
      frames_{png_resource(QStringLiteral(":/chenglan/banner_1.png")),
              png_resource(QStringLiteral(":/chenglan/banner_2.png"))} {
    setScaledContents(true);
    setPixmap(frames_[0]);
    timer_.setInterval(frame_milliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Banner::show_next_frame);
    timer_.start();
    setFocusPolicy(Qt::TabFocus);
}

void Banner::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit pressed();
            return;
        default:
            PressableLabel::keyPressEvent(event);
    }
}

// The picture fills the whole box: a person who reached it with Tab sees the
// focus in a frame drawn over it.
void Banner::paintEvent(QPaintEvent* event) {
    PressableLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(10, 2, -10, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void Banner::show_next_frame() {
    frame_ = 1 - frame_;
    setPixmap(frames_[static_cast<std::size_t>(frame_)]);
}
