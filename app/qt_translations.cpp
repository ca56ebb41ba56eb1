// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void use_qt_chinese_texts() {
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_zh_CN");
    if (application == nullptr || application->findChild<QTranslator*>(name) != nullptr) return;
    // Owned by the application, which keeps it as long as texts are looked up.
    auto* translator = new QTranslator(application);
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}
