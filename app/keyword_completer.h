// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

class QCompleter;
class QLineEdit;
class QStringListModel;

// Offers the kept keywords in a drop-down under the keyword box while the
// person types: those that contain what is typed, in the box's own font, in
// a list wider than the box when a keyword needs it, within the window.
// Alt+Down or Alt+Up shows them all; Enter on one puts it in the box, whose
// Enter then searches it. With the memory off the box has no completer and
// behaves as it always did.
class KeywordCompleter final : public QObject {
  public:
    explicit KeywordCompleter(QLineEdit& box);
    KeywordCompleter(const KeywordCompleter&) = delete;
    KeywordCompleter& operator=(const KeywordCompleter&) = delete;

    // `keywords` most recent first; none are offered while `on` is false.
    void offer(const QStringList& keywords, bool on);
    void show_all();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The completer and its list, made at the first offer with the memory
    // on: with it off, none is ever needed, and the first window shows
    // without them.
    QCompleter& completer();
    void fit_list();

    QLineEdit& box_;
    QStringListModel* keywords_ = nullptr;
    QCompleter* completer_ = nullptr;
};
