// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "proxy_environment.h"

#include <cstdlib>

void clear_proxy_environment() {
    for (const char* name : proxy_variables) ::unsetenv(name);
}
