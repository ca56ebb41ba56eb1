// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "byte_relay.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstddef>

void relay_bytes(int one, int other, const std::atomic<bool>& stopping) {
    pollfd ends[2] = {{one, POLLIN, 0}, {other, POLLIN, 0}};
    char chunk[16384];
    while (!stopping) {
        // The 50 ms timeout brings the loop back to `stopping` even when neither socket moves; a
        // failed poll that was not interrupted by a signal ends the relay.
        const int ready = ::poll(ends, 2, 50);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        for (int from = 0; from < 2; ++from) {
            // A hang-up or error counts as readable, so recv reports it as zero or less; that ends
            // the relay, and so does any send that moves fewer bytes than were read.
            if (!(ends[from].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = ::recv(ends[from].fd, chunk, sizeof chunk, 0);
            if (got <= 0 || ::send(ends[1 - from].fd, chunk, static_cast<std::size_t>(got),
                                   MSG_NOSIGNAL) != got) {
                return;
            }
        }
    }
}
