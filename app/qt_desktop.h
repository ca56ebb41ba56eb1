// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>

#include "app/link_hand_off.h"
#include "app/shell_hand_off.h"
#include "search/desktop.h"

class WindowThread;

// The desktop, from the program's side: shell_open and set_clipboard are
// carried out on the window's thread, which alone may use the window
// system's connection; open_address and open_file run on the calling worker.
class QtDesktop final : public Desktop {
  public:
    // Web addresses go to `open_web_address`, magnet links to
    // `hand_off_magnet` and files to `hand_off_file`, which are told
    // `while_open` so that they stop waiting once the program closes.
    // `window_thread` must outlive the desktop.
    QtDesktop(WindowThread& window_thread, std::function<bool()> while_open,
              ShellHandOff open_web_address, LinkHandOff hand_off_magnet,
              FileHandOff hand_off_file);
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    void shell_open(const Text& address) override;
    [[nodiscard]] HandOff open_address(const Text& address) override;
    [[nodiscard]] HandOff open_file(const std::string& path) override;
    void set_clipboard(const Text& text) override;

  private:
    WindowThread& window_thread_;
    std::function<bool()> while_open_;
    ShellHandOff open_web_address_;
    LinkHandOff hand_off_magnet_;
    FileHandOff hand_off_file_;
};
