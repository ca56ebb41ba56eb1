// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "byte_relay.h"
#include "loopback_listener.h"
#include "site_messages.h"
#include "site_stream.h"

namespace test_site {

using detail::Stream;

// Runs an in-process HTTP/1.x test server. start() opens a loopback listener and an acceptor
// thread, and accept_loop() starts one worker per socket. Each worker wraps its socket in a
// Stream, parses requests from a growing buffer, records each one, asks the handler for a Reply
// and writes it with its scripted pieces, delays and faults. A CONNECT answered with a tunnel
// reply turns the connection into a byte relay to a loopback port. The mutex guards the requests,
// workers, open sockets and per-target byte counts; stop() sets stopping, ends the acceptor, shuts
// the open sockets down and joins the workers outside the lock.
struct TestSite::Impl {
    struct Worker {
        std::thread thread;
        // Set by the thread itself once serve() returns, so that joining it later does not block
        // for long; the thread and the list entry each hold a share.
        std::shared_ptr<std::atomic<bool>> done;
    };

    Handler handler;
    // Empty for a plain site; url() and relay() test whether it is set.
    detail::SslContext tls;
    int listen_fd = -1;
    std::atomic<bool> stopping{false};
    // Counted outside the lock, including a socket closed at once because the site is stopping.
    std::atomic<std::size_t> accepted{0};
    std::thread acceptor;

    mutable std::mutex mutex;  // guards everything below
    std::vector<Request> requests;
    // A list, so that finished entries can be spliced out without touching the others.
    std::list<Worker> workers;
    std::set<int> open_fds;
    // std::less<> lets body_bytes_sent look a string_view up without building a string.
    std::map<std::string, std::size_t, std::less<>> body_bytes_by_target;

    void accept_loop();
    void serve(int fd);
    void run_connection(Stream& stream);
    [[nodiscard]] bool send_reply(Stream& stream, const Request& request, const Reply& reply);
    [[nodiscard]] bool send_body(Stream& stream, const Request& request, const Reply& reply);
    // Writes one piece of a body and counts it for `target` once it is out.
    [[nodiscard]] bool send_body_piece(Stream& stream, const std::string& target,
                                       std::string_view piece);
    void relay(Stream& stream, const Request& request);
    // Sleeps in short steps so that stop() is not held up; false once stopping.
    [[nodiscard]] bool pause(std::chrono::milliseconds delay) const;
    void reap_finished_workers();
};

namespace {

// HTTP/1.0 closes unless Connection is keep-alive; other versions stay open unless it is close.
// The whole value is compared with letter case ignored, so "Close" matches but "close, te" does
// not.
bool wants_close(const Request& request) {
    std::optional<std::string> connection = request.header("Connection");
    auto is = [&](std::string_view word) {
        return connection && connection->size() == word.size() &&
               std::equal(word.begin(), word.end(), connection->begin(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    if (request.version == "HTTP/1.0") return !is("keep-alive");
    return is("close");
}

// "127.0.0.1:PORT" or "localhost:PORT" to a loopback address; nothing else,
// so that a tunnel can never leave the machine.
std::optional<sockaddr_in> loopback_target(std::string_view authority) {
    // "localhost:8080" gives host localhost and port 8080. Any other host is refused, "[::1]:80"
    // included.
    std::size_t colon = authority.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = authority.substr(0, colon);
    std::string_view port_text = authority.substr(colon + 1);
    if (host != "127.0.0.1" && host != "localhost") return std::nullopt;
    int port = 0;
    auto [end, error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (error != std::errc() || end != port_text.data() + port_text.size() || port <= 0 ||
        port > 65535) {
        return std::nullopt;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

TestSite::TestSite(Handler handler, bool tls) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    // Each TLS site gets its own context, built from the one set of credentials per process.
    if (tls) impl_->tls = detail::make_server_context();
}

TestSite::~TestSite() { stop(); }

void TestSite::start(Loopback loopback) {
    // A second start() while listening does nothing.
    if (impl_->listen_fd >= 0) return;
    ::signal(SIGPIPE, SIG_IGN);
    const int fd = detail::listen_on_loopback(loopback, port_);
    if (fd < 0) {
        throw std::runtime_error(loopback == Loopback::ipv6
                                     ? "test site: cannot listen on ::1"
                                     : "test site: cannot listen on 127.0.0.1");
    }
    // IPv6 gets brackets so that authority() and url() are valid as written.
    host_ = loopback == Loopback::ipv6 ? "[::1]" : "127.0.0.1";
    impl_->listen_fd = fd;
    impl_->stopping = false;
    // The raw pointer stays valid because stop(), which the destructor runs, joins this thread
    // before impl_ is freed.
    impl_->acceptor = std::thread([impl = impl_.get()] { impl->accept_loop(); });
}

void TestSite::stop() {
    if (impl_->listen_fd < 0) return;
    impl_->stopping = true;
    detail::stop_accepting(impl_->listen_fd, impl_->acceptor);

    std::list<Impl::Worker> workers;
    {
        std::lock_guard lock(impl_->mutex);
        // Shutting down instead of closing wakes workers blocked on reads or stalls, and each
        // Stream still closes its own socket.
        for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
        // Joined after the lock is released, because each serve() takes this mutex before it
        // returns.
        workers.swap(impl_->workers);
    }
    for (Impl::Worker& worker : workers) worker.thread.join();
}

std::string TestSite::url(std::string_view path) const {
    return std::string(impl_->tls ? "https://" : "http://") + authority() + std::string(path);
}

std::string TestSite::authority() const { return host_ + ":" + std::to_string(port_); }

std::vector<Request> TestSite::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t TestSite::connections() const { return impl_->accepted; }

void TestSite::clear_requests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

std::size_t TestSite::body_bytes_sent(std::string_view target) const {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->body_bytes_by_target.find(target);
    // 0 for a target that has never been sent a body.
    return found == impl_->body_bytes_by_target.end() ? 0 : found->second;
}

const std::string& TestSite::certificate_pem() {
    return detail::test_credentials().certificate_pem;
}

void TestSite::Impl::accept_loop() {
    while (!stopping) {
        int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listening socket was shut down
        }
        ++accepted;
        // Must run before the lock below is taken, since reaping takes the same mutex.
        reap_finished_workers();
        std::lock_guard lock(mutex);
        // Once stop() has begun, a socket accepted late is closed instead of getting a worker.
        if (stopping) {
            ::close(fd);
            return;
        }
        open_fds.insert(fd);
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Started under the lock, so the insert into open_fds is visible before serve() can erase
        // the fd.
        workers.push_back({std::thread([this, fd, done] {
                               serve(fd);
                               *done = true;
                           }),
                           done});
    }
}

void TestSite::Impl::reap_finished_workers() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex);
        for (auto it = workers.begin(); it != workers.end();) {
            // The next position is saved first, because splice moves the node into finished.
            auto next = std::next(it);
            if (*it->done) finished.splice(finished.end(), workers, it);
            it = next;
        }
    }
    // Joined outside the lock; these threads have already set done, so each join waits only for
    // the lambda to return.
    for (Worker& worker : finished) worker.thread.join();
}

void TestSite::Impl::serve(int fd) {
    // The lock below is declared later, so it is released first: the fd leaves open_fds under the
    // lock before the Stream destructor closes it.
    Stream stream(fd, tls.get());
    run_connection(stream);
    // Forget the socket before the stream closes it, so that stop() never
    // shuts down a number the system has handed out again.
    std::lock_guard lock(mutex);
    open_fds.erase(fd);
}

void TestSite::Impl::run_connection(Stream& stream) {
    // A failed handshake ends the connection before any request is read.
    if (!stream.handshake()) return;
    std::string buffer;
    char chunk[16384];
    while (!stopping) {
        // Parsing is tried before each read, so bytes already in the buffer are used first.
        std::optional<Request> request = detail::take_request(buffer);
        if (!request) {
            // A head that grows past max_head without completing ends the connection.
            if (buffer.size() > detail::max_head) return;
            std::size_t got = stream.read_some(chunk, sizeof chunk);
            if (got == 0) return;
            buffer.append(chunk, got);
            continue;
        }
        {
            std::lock_guard lock(mutex);
            // Recorded before the handler runs, so a request whose handler throws or scripts a
            // fault is still listed.
            requests.push_back(*request);
        }
        Reply reply;
        try {
            reply = handler(*request);
        } catch (...) {
            // A throwing handler gets a 500 and the connection closes afterwards.
            reply = page("handler failed", 500);
            reply.close = true;
        }
        // A false return means the connection is done.
        if (!send_reply(stream, *request, reply)) return;
    }
}

bool TestSite::Impl::send_reply(Stream& stream, const Request& request, const Reply& reply) {
    switch (reply.fault) {
        case Fault::close_before_reply:
            return false;
        case Fault::stall_before_reply:
            stream.wait_for_close(stopping);
            return false;
        default:
            break;
    }
    if (!stream.write_all(detail::reply_head(reply))) return false;
    // Only CONNECT with tunnel and a 2xx status relays. A 407 with tunnel set sends its head and
    // body like any other reply.
    if (request.method == "CONNECT" && reply.tunnel && reply.status / 100 == 2) {
        relay(stream, request);
        // After a tunnel the connection is never used for HTTP again.
        return false;
    }
    // A HEAD reply stops after the head, but a mid-body fault below still applies.
    if (request.method != "HEAD" && !send_body(stream, request, reply)) return false;
    switch (reply.fault) {
        case Fault::close_mid_body:
            return false;
        case Fault::stall_mid_body:
            stream.wait_for_close(stopping);
            return false;
        default:
            break;
    }
    return !reply.close && !wants_close(request);
}

bool TestSite::Impl::send_body(Stream& stream, const Request& request, const Reply& reply) {
    if (reply.fault == Fault::endless_body) {
        // 64 KiB of 'x' stands in for an empty body, so the loop always writes bytes.
        const std::string filler(65536, 'x');
        const std::string& piece = reply.body.empty() ? filler : reply.body;
        while (!stopping) {
            if (!pause(reply.piece_delay) || !send_body_piece(stream, request.target, piece)) {
                return false;
            }
        }
        // Only stopping ends the loop without an error, and the connection closes either way.
        return false;
    }
    std::string_view body = reply.body;
    if (reply.fault == Fault::close_mid_body || reply.fault == Fault::stall_mid_body) {
        // substr clamps, so a fault_after larger than the body sends all of it before the fault.
        body = body.substr(0, reply.fault_after);
    }
    // A piece size of 0 sends the body as one piece; an empty body skips the loop and its pause.
    std::size_t piece = reply.piece_size > 0 ? reply.piece_size : body.size();
    while (!body.empty()) {
        std::string_view next = body.substr(0, piece);
        // The delay comes before every piece, the first one included.
        if (!pause(reply.piece_delay) || !send_body_piece(stream, request.target, next)) {
            return false;
        }
        body.remove_prefix(next.size());
    }
    return true;
}

bool TestSite::Impl::send_body_piece(Stream& stream, const std::string& target,
                                     std::string_view piece) {
    if (!stream.write_all(piece)) return false;
    std::lock_guard lock(mutex);
    // Counted only once write_all has succeeded, so a failed piece adds nothing. Two requests for
    // "/a" with 10-byte bodies give 20.
    body_bytes_by_target[target] += piece.size();
    return true;
}

bool TestSite::Impl::pause(std::chrono::milliseconds delay) const {
    auto until = std::chrono::steady_clock::now() + delay;
    while (!stopping) {
        auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) return true;
        // A 50 ms delay sleeps 20, 20 and then 10 ms, checking stopping between steps; a delay of
        // 0 returns true at once.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
    }
    return false;
}

void TestSite::Impl::relay(Stream& stream, const Request& request) {
    std::optional<sockaddr_in> target = loopback_target(request.target);
    // relay_bytes works on the raw socket, which on a TLS site carries encrypted records, so only
    // plain sites relay.
    if (!target || tls) return;
    int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (upstream < 0) return;
    if (::connect(upstream, reinterpret_cast<const sockaddr*>(&*target), sizeof *target) == 0) {
        // If the connect fails, nothing is relayed and the connection simply ends.
        relay_bytes(stream.fd(), upstream, stopping);
    }
    ::close(upstream);
}

}  // namespace test_site
