// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Forgets every cookie in the process-wide store: a fresh start for a test.
void clear_cookie_store();
