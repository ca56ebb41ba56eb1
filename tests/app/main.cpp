// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// GUI tests need one QApplication for the whole run; listing the tests must
// work without a display, so it is made only when tests are to run.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/fonts.h"
#include "proxy_environment.h"

int main(int argc, char** argv) {
    clear_proxy_environment();
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    substitute_windows_fonts();
    return RUN_ALL_TESTS();
}
