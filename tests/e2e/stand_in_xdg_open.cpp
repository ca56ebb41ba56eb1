// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stand_in_xdg_open.h"

#include <QFile>

StandInXdgOpen::~StandInXdgOpen() {
    if (on_path_) qputenv("PATH", path_before_);
}

bool StandInXdgOpen::install_script(const QByteArray& body) {
    if (!folder_.isValid()) return false;
    QFile script(file("xdg-open"));
    if (!script.open(QIODevice::WriteOnly)) return false;
    const QByteArray text = "#!/bin/sh\nfolder=$(dirname \"$0\")\n" + body;
    if (script.write(text) != text.size()) return false;
    script.close();
    if (!script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner)) return false;
    put_first_on_path();
    return true;
}

bool StandInXdgOpen::install_link(const QString& program) {
    if (!folder_.isValid() || !QFile::link(program, file("xdg-open"))) return false;
    put_first_on_path();
    return true;
}

void StandInXdgOpen::put_first_on_path() {
    qputenv("PATH", folder_.path().toLocal8Bit() + ":" + path_before_);
    on_path_ = true;
}
