// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/keyword_completer.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStringListModel>
#include <QStyle>
#include <algorithm>

#include "app/qt_text.h"
#include "search/texts.h"

KeywordCompleter::KeywordCompleter(QLineEdit& box) : QObject(&box), box_(box) {
    for (const QKeyCombination keys : {Qt::ALT | Qt::Key_Down, Qt::ALT | Qt::Key_Up}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), &box);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &KeywordCompleter::show_all);
    }
}

QCompleter& KeywordCompleter::completer() {
    if (completer_ != nullptr) return *completer_;
    keywords_ = new QStringListModel(this);
    completer_ = new QCompleter(keywords_, this);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    // Most recent first, as kept.
    completer_->setModelSorting(QCompleter::UnsortedModel);
    completer_->setMaxVisibleItems(10);
    QAbstractItemView* list = completer_->popup();
    list->setObjectName(QStringLiteral("kept_keywords"));
    list->setAccessibleName(to_qstring(choice_texts().kept_keywords_name));
    list->setFont(box_.font());
    list->installEventFilter(this);
    // The keyword chosen stands in the box whole, before the box's own Enter
    // searches it.
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), &box_,
            &QLineEdit::setText);
    return *completer_;
}

void KeywordCompleter::offer(const QStringList& keywords, bool on) {
    // Later, from the event loop: a search started by Enter on an offered
    // keyword runs inside the completer's handling of that Enter, which
    // completes from the list as it was.
    QMetaObject::invokeMethod(
        this,
        [this, keywords = on ? keywords : QStringList(), on] {
            if (!on) {
                if (keywords_ != nullptr) keywords_->setStringList({});
                box_.setCompleter(nullptr);
                return;
            }
            QCompleter& offered = completer();
            keywords_->setStringList(keywords);
            box_.setCompleter(&offered);
        },
        Qt::QueuedConnection);
}

bool KeywordCompleter::eventFilter(QObject* watched, QEvent* event) {
    // Measured as the list shows, over the keywords it shows: an offer, a
    // full history at start-up among them, costs the window's thread nothing.
    // The completer sets the list as wide as the box whenever what it shows
    // changes, which resizes it.
    if (completer_ != nullptr && watched == completer_->popup() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        fit_list();
    }
    return QObject::eventFilter(watched, event);
}

void KeywordCompleter::fit_list() {
    // The completer makes its list as wide as the box. A longer keyword
    // widens it, up to the margin from the window's right edge that the box
    // keeps from its left edge; only past that is it cut short.
    QAbstractItemView* list = completer_->popup();
    const QFontMetrics metrics(list->font());
    // No character is narrower than two pixels, so no more than half the
    // window's width in characters can show: the rest of a long keyword is
    // not measured.
    const int most_seen = box_.window()->width() / 2;
    const QAbstractItemModel* shown = completer_->completionModel();
    int widest = 0;
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QString keyword = shown->index(row, 0).data().toString();
        widest = std::max(widest, metrics.horizontalAdvance(keyword.left(most_seen)));
    }
    const int left = box_.mapTo(box_.window(), QPoint()).x();
    const int room = box_.window()->width() - 2 * left;
    const int frame = 2 * list->frameWidth() + 2 * metrics.averageCharWidth() +
                      list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int wanted = std::clamp(widest + frame, box_.width(), std::max(room, box_.width()));
    if (list->width() < wanted) list->resize(wanted, list->height());
}

void KeywordCompleter::show_all() {
    if (completer_ == nullptr || box_.completer() != completer_ || keywords_->rowCount() == 0) {
        return;
    }
    completer_->setCompletionPrefix(QString());
    completer_->complete();
}
