// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QTimer>
#include <array>

#include "app/pressable_label.h"

// The animated banner: two frames shown in turn without end, each stretched
// to the banner's box. The frames differ only in the colour of their text,
// so the text blinks. The keyboard reaches it too: Tab stops on it, and
// Enter or Space does what a press of the mouse does.
class Banner final : public PressableLabel {
    Q_OBJECT

  public:
    static constexpr int frame_milliseconds = 150;

    explicit Banner(QWidget* parent = nullptr);
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    [[nodiscard]] int frame() const { return frame_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void show_next_frame();

    std::array<QPixmap, 2> frames_;
    int frame_ = 0;
    QTimer timer_;
};
