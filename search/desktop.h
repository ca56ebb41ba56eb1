// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

#include "text/text.h"

// What the workflows hand to the desktop: web addresses, magnet links and
// torrent files for the programs that take them, and text for the clipboard.
// Any thread may call it; once the program closes, a worker's call may throw
// instead.
class Desktop {
  public:
    virtual ~Desktop() = default;

    // Hands a web address to the desktop's handler for it, from the window's
    // thread; the result is not looked at.
    virtual void shell_open(const Text& address) = 0;
    // A magnet link handed to the desktop, as far as it has gone.
    struct HandOff {
        // A program took the link, or the handler still ran after a few
        // seconds (it may be waiting on the program it started).
        bool taken = false;
        // Set when `taken` came from a handler that still runs: waits for it
        // to end, on the calling thread, and answers whether it failed after
        // all. False too when the program closes meanwhile.
        std::function<bool()> failed_later;
    };
    // Hands a magnet link to the desktop's handler. It waits a few seconds
    // for the answer on the calling thread, so workers call it, not the
    // window's thread.
    [[nodiscard]] virtual HandOff open_address(const Text& address) = 0;
    // Hands a file to the desktop's handler for its type, as open_address
    // hands a link, waiting as it does. `path` is absolute, in the bytes the
    // file system knows it by, which need not be GBK.
    [[nodiscard]] virtual HandOff open_file(const std::string& path) = 0;
    // Puts the link `text` on the desktop's clipboard, in place of what was
    // there, in the form open_address hands it on.
    virtual void set_clipboard(const Text& text) = 0;
};
