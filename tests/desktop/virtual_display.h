// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "child_process.h"

// An X server of the test's own (Xvfb), on a display number that no other X
// server holds: the server picks the first free one itself and tells it once
// it accepts connections, so tests that run at once never share a display.
// Only its local socket listens. The server goes with the object.
class VirtualDisplay {
  public:
    // Writes the server's messages to `log_file`. Throws std::runtime_error
    // when it does not come up within ten seconds.
    explicit VirtualDisplay(const std::string& log_file);

    // ":N", the value for DISPLAY.
    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};
