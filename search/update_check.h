// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

#include "text/text.h"

struct WindowParts;

// A reading of the notice page begun ahead of the check that takes it.
struct NoticeReading;

// Begins reading the notice page now, on a thread of its own. At start-up
// the page is then read while the window system starts, and the check at
// window creation only waits for what is left of the reading. Null when no
// thread could be had. The reading's thread ends with call_off_notice_reading
// or with the last owner of the reading, whichever comes first.
[[nodiscard]] std::shared_ptr<NoticeReading> read_notice_ahead(const Text& notice_address);
// Calls the reading's transfer off and waits for its thread to end, which
// takes a fraction of a second; what was waiting for the page is not called.
void call_off_notice_reading(NoticeReading& reading);

// The longest that one reading of the notice page may take, counted from its
// request: a notice site that takes the connection and never answers keeps
// the window off the screen no longer than this. The reading begun ahead
// starts with the process, so its limit holds from the launch: the window is
// up within the three seconds a person gives a program to show. A reading
// that takes longer counts as unread, and the transfer finishes on its own.
inline constexpr int notice_reading_limit_ms = 2500;

// Window's thread, before the window is shown; returns at once. Reads the
// notice page off the window's thread and, when it names a version other
// than ours, says so, shows the download-address row and opens the address.
// Its readings stop when the scheduler's while_open() says the program
// closes.
// A notice that cannot be read whole, on either reading, counts as unknown:
// nothing more is shown or opened. `done` follows on the window's thread
// once the check has ended, however it ended. `ahead`, when not null, is the
// first reading, begun earlier by read_notice_ahead for the same address.
void check_update(const WindowParts& window, const Text& notice_address, std::function<void()> done,
                  const std::shared_ptr<NoticeReading>& ahead = nullptr);
