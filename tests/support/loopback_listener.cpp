// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test_site::detail {

int listen_on_loopback(Loopback loopback, int& port) {
    const bool v6 = loopback == Loopback::ipv6;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // sockaddr_storage is large enough for either family, so one zeroed buffer serves both
    // branches. Its port stays zero.
    sockaddr_storage address{};
    socklen_t size = 0;
    if (v6) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
        in6.sin6_family = AF_INET6;
        in6.sin6_addr = in6addr_loopback;
        size = sizeof in6;
    } else {
        auto& in4 = reinterpret_cast<sockaddr_in&>(address);
        in4.sin_family = AF_INET;
        in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof in4;
    }
    auto* named = reinterpret_cast<sockaddr*>(&address);
    // Binding to port zero makes the kernel pick an ephemeral port, and getsockname reads back
    // which one. Any failed step closes the descriptor before returning -1.
    if (::bind(fd, named, size) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, named, &size) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(v6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                    : reinterpret_cast<sockaddr_in&>(address).sin_port);
    return fd;
}

void stop_accepting(int& listen_fd, std::thread& acceptor) {
    ::shutdown(listen_fd, SHUT_RDWR);
    acceptor.join();
    ::close(listen_fd);
    listen_fd = -1;
}

}  // namespace test_site::detail
