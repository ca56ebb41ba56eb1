// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

// A real web server for a test: Debian's nginx, run in the foreground from a
// temporary folder that holds its configuration, its pid, logs and temporary
// files, and the static pages it serves. It listens on two loopback ports:
// one plain http port that sends every request on to the https port for good
// (301), and the https port, which presents the test certificate
// (test_site::TestSite::certificate_pem, which the client must trust). Pages
// under /s/<the demo site's GBK keyword>/ are sent as GBK in the Content-Type.
// Pages under /private/ are for the user allowed (allow) alone, by HTTP basic
// authentication; /private/away/NAME, once the user is let in, redirects (302)
// to https://localhost:PORT/d/NAME, which a client takes for another site.
// Every request is logged with its Host, Referer and Authorization headers.
class NginxSite {
  public:
    // Starts nginx; failure() says whether it listens.
    NginxSite();
    // Stops nginx and waits for it.
    ~NginxSite();
    NginxSite(const NginxSite&) = delete;
    NginxSite& operator=(const NginxSite&) = delete;

    // Empty when nginx listens on both ports; else why not.
    [[nodiscard]] const std::string& failure() const { return failure_; }

    // Puts a static file at `path` under the site's root ("/d/1.html"),
    // served from the next request on; false when it cannot be written.
    [[nodiscard]] bool put(const std::string& path, const std::string& contents) const;

    // Lets `user` with `password` in under /private/, and nobody else; false
    // when the list of users cannot be written.
    [[nodiscard]] bool allow(const std::string& user, const std::string& password) const;

    // "http://127.0.0.1:PORT" and "https://127.0.0.1:PORT", with `path`.
    [[nodiscard]] std::string http_url(const std::string& path = "") const;
    [[nodiscard]] std::string https_url(const std::string& path = "") const;
    [[nodiscard]] int https_port() const { return https_port_; }

    // One request as the access log has it.
    struct Logged {
        std::string request;  // the request line
        std::string host;
        std::string referer;
        std::string authorization;
        int status = 0;
    };
    // Every request logged so far, in order.
    [[nodiscard]] std::vector<Logged> requests() const;

  private:
    void write_configuration();
    void start();

    QTemporaryDir folder_;
    QProcess nginx_;
    int http_port_ = 0;
    int https_port_ = 0;
    std::string failure_;
};
