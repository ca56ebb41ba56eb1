// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

// The first installed family that covers simplified Chinese, preferring the
// one the setup installs.
QString chinese_family() {
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& wanted :
         {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")}) {
        if (families.contains(wanted)) return wanted;
    }
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace

void substitute_windows_fonts() {
    const QString family = chinese_family();
    if (family.isEmpty()) return;
    QFont::insertSubstitution(QString::fromUtf16(windows_sans_family), family);
    QFont::insertSubstitution(QString::fromUtf16(windows_serif_family), family);
}
