// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/link_uri.h"

#include <QString>
#include <QUrl>

QString link_uri(const QString& link) {
    // Magnet links come with spaces and non-ASCII names as the page had them.
    const QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid()) return link;
    return QString::fromLatin1(url.toEncoded());
}
