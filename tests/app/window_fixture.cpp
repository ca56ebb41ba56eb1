// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
