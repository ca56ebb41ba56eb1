// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// Whether a transfer is still wanted. It is asked once before the transfer
// starts and then from libcurl's progress callback, on the thread that runs
// the transfer, several times a second while bytes come in and at least once
// a second while none do; false calls the transfer off there, and it ends
// FetchOutcome::called_off. It must be cheap and safe to call from that
// thread. Empty: the transfer is always wanted.
using KeepGoing = std::function<bool()>;
