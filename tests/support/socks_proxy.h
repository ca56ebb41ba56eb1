// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace test_site {

// A SOCKS5 proxy on 127.0.0.1 and an ephemeral port, without
// authentication, that opens CONNECT requests to ports on 127.0.0.1 only.
// It resolves one host name itself, the one it is made with, to 127.0.0.1;
// a request for any other name, or for an address other than 127.0.0.1, is
// answered "host unreachable". So a client that gets through with that name
// had the proxy resolve it.
//
// Threads: one accepts, one per connection reads the request and relays.
class SocksProxy {
  public:
    explicit SocksProxy(std::string known_name);
    ~SocksProxy();
    SocksProxy(const SocksProxy&) = delete;
    SocksProxy& operator=(const SocksProxy&) = delete;

    // Throws std::runtime_error when it cannot listen.
    void start();
    // Ends every connection and joins every thread; the destructor calls it.
    void stop();

    // "socks5h://127.0.0.1:PORT": the name is handed to the proxy.
    [[nodiscard]] std::string url() const;
    // Each request's target as asked for, "name:port" or "address:port", in
    // the order they came, refused ones included.
    [[nodiscard]] std::vector<std::string> requests() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace test_site
