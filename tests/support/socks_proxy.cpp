// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "socks_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "byte_relay.h"
#include "loopback_listener.h"
#include "test_site.h"

namespace test_site {

struct SocksProxy::Impl {
    std::string known_name;
    int listen_fd = -1;
    int port = 0;
    // Set by stop(); accept_loop checks it between accepts, and relay_bytes is passed it.
    std::atomic<bool> stopping{false};
    std::thread acceptor;

    mutable std::mutex mutex;  // guards everything below
    std::vector<std::string> requests;
    // These threads are only joined in stop(), so one std::thread stays here per connection until
    // then.
    std::vector<std::thread> connections;
    // The client sockets still being served, which stop() shuts down.
    std::vector<int> open_fds;

    void accept_loop();
    void serve(int fd);
    // The port on 127.0.0.1 that the request read from `fd` asks for, after
    // the greeting; nothing when it cannot be served (answered already).
    std::optional<std::uint16_t> read_request(int fd);
};

namespace {

// Loops because recv may return fewer bytes than asked. An interrupted call is retried; 0 (peer
// closed) or any other error gives false. With size 0 it returns true without reading, as for a
// greeting that offers no methods.
bool read_exactly(int fd, void* into, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool send_all(int fd, const void* bytes, std::size_t size) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a partial send
    // also counts as failure.
    return ::send(fd, bytes, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

// A reply to a request: 0 succeeded, 4 host unreachable (a name or address
// other than its own), 5 connection refused (nothing listens at the port),
// 7 command not supported (anything but CONNECT), 8 address type not
// supported (an IPv6 address); the bound address is left 0.
bool reply(int fd, unsigned char code) {
    // Version 5, the code, a reserved 0 and address type 1, then four address bytes and two port
    // bytes, all zero: ten bytes.
    const std::array<unsigned char, 10> answer = {5, code, 0, 1, 0, 0, 0, 0, 0, 0};
    return send_all(fd, answer.data(), answer.size());
}

}  // namespace

SocksProxy::SocksProxy(std::string known_name) : impl_(std::make_unique<Impl>()) {
    impl_->known_name = std::move(known_name);
}

SocksProxy::~SocksProxy() { stop(); }

void SocksProxy::start() {
    if (impl_->listen_fd >= 0) return;
    ::signal(SIGPIPE, SIG_IGN);
    // The proxy listens on IPv4 only.
    const int fd = detail::listen_on_loopback(Loopback::ipv4, impl_->port);
    if (fd < 0) throw std::runtime_error("socks proxy: cannot listen on 127.0.0.1");
    impl_->listen_fd = fd;
    impl_->stopping = false;
    // The raw Impl pointer stays valid because stop(), which the destructor runs, joins this
    // thread before impl_ is freed.
    impl_->acceptor = std::thread([impl = impl_.get()] { impl->accept_loop(); });
}

void SocksProxy::stop() {
    if (impl_->listen_fd < 0) return;
    impl_->stopping = true;
    detail::stop_accepting(impl_->listen_fd, impl_->acceptor);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(impl_->mutex);
        for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
        // The threads are joined after the lock is released, because each serve() takes this mutex
        // on its way out.
        connections.swap(impl_->connections);
    }
    for (std::thread& connection : connections) connection.join();
}

std::string SocksProxy::url() const { return "socks5h://127.0.0.1:" + std::to_string(impl_->port); }

std::vector<std::string> SocksProxy::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void SocksProxy::Impl::accept_loop() {
    while (!stopping) {
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listening socket was shut down
        }
        std::lock_guard lock(mutex);
        open_fds.push_back(fd);
        // The thread starts under the lock, so its serve() cannot erase fd before the push above
        // is visible.
        connections.emplace_back([this, fd] { serve(fd); });
    }
}

void SocksProxy::Impl::serve(int fd) {
    // On nothing, no reply is due here: read_request has answered already or the client is gone.
    if (const std::optional<std::uint16_t> port = read_request(fd)) {
        const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(*port);
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected =
            upstream >= 0 &&
            ::connect(upstream, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
        // Relaying follows only a success reply that went out. A request for a port where nothing
        // listens gets code 5, and the connection ends.
        if (reply(fd, connected ? 0 : 5) && connected) relay_bytes(fd, upstream, stopping);
        if (upstream >= 0) ::close(upstream);
    }
    // stop() shuts down only sockets still listed, so the number is taken off
    // the list before it is closed and can be handed out again.
    std::lock_guard lock(mutex);
    std::erase(open_fds, fd);
    ::close(fd);
}

std::optional<std::uint16_t> SocksProxy::Impl::read_request(int fd) {
    std::array<unsigned char, 2> greeting{};
    std::array<unsigned char, 255> methods{};
    // greeting[1] counts the methods, 255 at most, which is why methods has 255 bytes. The methods
    // are read and ignored.
    if (!read_exactly(fd, greeting.data(), 2) || greeting[0] != 5 ||
        !read_exactly(fd, methods.data(), greeting[1])) {
        return std::nullopt;
    }
    // No authentication is always chosen, whatever the client offered.
    const std::array<unsigned char, 2> no_authentication = {5, 0};
    std::array<unsigned char, 4> head{};
    if (!send_all(fd, no_authentication.data(), 2) || !read_exactly(fd, head.data(), 4)) {
        return std::nullopt;
    }
    std::string host;
    // A length of 0 gives an empty host, which fails the check below and is answered 4.
    if (head[3] == 3) {  // a name, counted
        unsigned char length = 0;
        if (!read_exactly(fd, &length, 1)) return std::nullopt;
        host.resize(length);
        if (!read_exactly(fd, host.data(), length)) return std::nullopt;
    } else if (head[3] == 1) {  // an IPv4 address
        std::array<unsigned char, 4> address{};
        if (!read_exactly(fd, address.data(), 4)) return std::nullopt;
        for (unsigned char part : address) {
            if (!host.empty()) host += '.';
            host += std::to_string(part);
        }
    } else {
        // Any other address type is answered 8 before its address is read.
        reply(fd, 8);
        return std::nullopt;
    }
    std::array<unsigned char, 2> port_bytes{};
    if (!read_exactly(fd, port_bytes.data(), 2)) return std::nullopt;
    // Big-endian: bytes 0x1F and 0x90 give 8080.
    const auto port = static_cast<std::uint16_t>(port_bytes[0] << 8 | port_bytes[1]);
    {
        std::lock_guard lock(mutex);
        // Recorded before the command and host checks, so refused requests are listed too.
        requests.push_back(host + ":" + std::to_string(port));
    }
    if (head[1] != 1) {
        reply(fd, 7);
        return std::nullopt;
    }
    if (host != known_name && host != "127.0.0.1") {
        reply(fd, 4);
        return std::nullopt;
    }
    return port;
}

}  // namespace test_site
