// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/banner.h"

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
}

void Banner::show_next_frame() {
    frame_ = 1 - frame_;
    setPixmap(frames_[static_cast<std::size_t>(frame_)]);
}
