// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The main of the test programs that reach loopback sites: GoogleTest's own,
// run with the proxy variables cleared.

#include <gtest/gtest.h>

#include "proxy_environment.h"

int main(int argc, char** argv) {
    clear_proxy_environment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
