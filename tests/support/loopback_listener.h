// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

#include "test_site.h"

// The listening end that the loopback servers share.
namespace test_site::detail {

// A listening socket on the loopback address of `loopback`, bound to an
// ephemeral port; -1 when there is none. `port` gets the port.
[[nodiscard]] int listen_on_loopback(Loopback loopback, int& port);

// Wakes `acceptor` from its accept() on `listen_fd`, joins it, closes the
// socket and sets `listen_fd` to -1. The acceptor must see that it is to end
// once accept() fails.
void stop_accepting(int& listen_fd, std::thread& acceptor);

}  // namespace test_site::detail
