// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QString>

// A PNG picture from the program's resources. Naming the format spares the
// probe that Qt runs otherwise, which loads every image plugin it has (GIF,
// ICO, JPEG) into the process to ask each whether it reads the file, before
// it settles on its own PNG reader.
[[nodiscard]] QPixmap png_resource(const QString& path);
