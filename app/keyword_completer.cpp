// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/keyword_completer.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStringListModel>

#include "app/qt_text.h"
#include "search/texts.h"

KeywordCompleter::KeywordCompleter(QLineEdit& box)
    : QObject(&box),
      box_(box),
      keywords_(new QStringListModel(this)),
      completer_(new QCompleter(keywords_, this)) {
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    // Most recent first, as kept.
    completer_->setModelSorting(QCompleter::UnsortedModel);
    completer_->setMaxVisibleItems(10);
    QAbstractItemView* list = completer_->popup();
    list->setObjectName(QStringLiteral("kept_keywords"));
    list->setAccessibleName(to_qstring(choice_texts().kept_keywords_name));
    list->setFont(box.font());
    // The keyword chosen stands in the box whole, before the box's own Enter
    // searches it.
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), &box,
            &QLineEdit::setText);
    for (const QKeyCombination keys : {Qt::ALT | Qt::Key_Down, Qt::ALT | Qt::Key_Up}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), &box);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &KeywordCompleter::show_all);
    }
}

void KeywordCompleter::offer(const QStringList& keywords, bool on) {
    // Later, from the event loop: a search started by Enter on an offered
    // keyword runs inside the completer's handling of that Enter, which
    // completes from the list as it was.
    QMetaObject::invokeMethod(
        this,
        [this, keywords = on ? keywords : QStringList(), on] {
            keywords_->setStringList(keywords);
            box_.setCompleter(on ? completer_ : nullptr);
        },
        Qt::QueuedConnection);
}

void KeywordCompleter::show_all() {
    if (box_.completer() != completer_ || keywords_->rowCount() == 0) return;
    completer_->setCompletionPrefix(QString());
    completer_->complete();
}
