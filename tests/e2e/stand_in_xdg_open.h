// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// An xdg-open of the test's own, first on PATH from its installation until
// it goes, in a folder of its own where it may leave what it saw.
class StandInXdgOpen {
  public:
    StandInXdgOpen() = default;
    // PATH as it was before the installation.
    ~StandInXdgOpen();
    StandInXdgOpen(const StandInXdgOpen&) = delete;
    StandInXdgOpen& operator=(const StandInXdgOpen&) = delete;

    // A shell script that runs `body` with $folder set to its folder; false
    // when it could not be written.
    [[nodiscard]] bool install_script(const QByteArray& body);
    // A link to `program`, which then runs in xdg-open's place.
    [[nodiscard]] bool install_link(const QString& program);

    // A file in xdg-open's folder.
    [[nodiscard]] QString file(const char* name) const { return folder_.filePath(name); }

  private:
    void put_first_on_path();

    QTemporaryDir folder_;
    QByteArray path_before_ = qgetenv("PATH");
    bool on_path_ = false;
};
