// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>

class QLineEdit;

// The keyword box's menu: the box's own editing items, then 设置搜索网站…,
// 记住搜索记录 (checked while the memory is on) and 清除搜索记录. Opened by
// a right-click, the Menu key or Shift+F10; made afresh at each opening and
// gone once closed.
class KeywordMenu final : public QObject {
    Q_OBJECT

  public:
    explicit KeywordMenu(QLineEdit& box);
    KeywordMenu(const KeywordMenu&) = delete;
    KeywordMenu& operator=(const KeywordMenu&) = delete;

    // The memory's state as the menu shows it; `can_turn_on` is false while
    // a system's settings keep the memory off.
    void show_memory(bool on, bool can_turn_on);

  signals:
    void set_site_chosen();
    void remember_switched(bool on);
    void forget_chosen();

  private:
    void popup(QPoint where);

    QLineEdit& box_;
    bool on_ = false;
    bool can_turn_on_ = true;
};
