// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nginx_site.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <string_view>

#include "demo_pages.h"
#include "test_site.h"
#include "tls_context.h"

namespace {

// A loopback port free at the moment of asking. nginx binds it a moment
// later; another program taking it meanwhile makes the start fail, loudly.
int free_port() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

bool accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

bool write_file(const QString& path, const std::string& contents) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(contents.data(), static_cast<qint64>(contents.size())) ==
               static_cast<qint64>(contents.size());
}

// The fields of the log format, parted by a byte no header holds.
constexpr char field_separator = '\x1F';

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(field_separator, start)) != std::string::npos;
         start = end + 1) {
        fields.push_back(line.substr(start, end - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Every path is relative to the folder given with -p. The first server sends
// everything on to the second for good; the demo site's keyword whose pages
// are in GBK has them declared so in the header as well as in their <meta>.
// Under /private/ a user name and password are asked for; /private/away/NAME
// is sent on, once they have been given, to /d/NAME on the host "localhost":
// another site to a client, though the same server. try_files runs after the
// credentials are checked, where a return would run before.
constexpr const char* configuration_template = R"(daemon off;
master_process off;
worker_processes 1;
pid nginx.pid;
error_log error.log;
events { worker_connections 64; }
http {
  log_format headers '$request@SEP@$host@SEP@$http_referer@SEP@$http_authorization@SEP@$status';
  access_log access.log headers;
  client_body_temp_path temp/body;
  proxy_temp_path temp/proxy;
  fastcgi_temp_path temp/fastcgi;
  uwsgi_temp_path temp/uwsgi;
  scgi_temp_path temp/scgi;
  types { text/html html; }
  default_type text/html;
  server {
    listen 127.0.0.1:@HTTP@;
    return 301 https://127.0.0.1:@HTTPS@$request_uri;
  }
  server {
    listen 127.0.0.1:@HTTPS@ ssl;
    ssl_certificate cert.pem;
    ssl_certificate_key key.pem;
    root www;
    location /s/@GBK@/ { charset gbk; }
    location /private/ {
      auth_basic private;
      auth_basic_user_file users;
      location /private/away/ { try_files /nothing-here @away; }
    }
    location @away {
      rewrite ^/private/away/(.*)$ https://localhost:@HTTPS@/d/$1 redirect;
    }
  }
}
)";

void replace_all(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// nginx writes "-" for a header that was not sent.
std::string header_field(const std::string& field) { return field == "-" ? "" : field; }

}  // namespace

NginxSite::NginxSite() {
    if (!folder_.isValid()) {
        failure_ = "no temporary folder";
        return;
    }
    write_configuration();
    if (failure_.empty()) start();
}

bool NginxSite::put(const std::string& path, const std::string& contents) const {
    return write_file(folder_.filePath(QStringLiteral("www") + QString::fromStdString(path)),
                      contents);
}

NginxSite::~NginxSite() {
    if (nginx_.state() == QProcess::NotRunning) return;
    // SIGTERM: nginx's fast shutdown.
    nginx_.terminate();
    if (!nginx_.waitForFinished(5000)) {
        nginx_.kill();
        nginx_.waitForFinished(5000);
    }
}

void NginxSite::write_configuration() {
    http_port_ = free_port();
    https_port_ = free_port();
    const auto& credentials = test_site::detail::test_credentials();
    if (!write_file(folder_.filePath(QStringLiteral("cert.pem")), credentials.certificate_pem) ||
        !write_file(folder_.filePath(QStringLiteral("key.pem")), credentials.key_pem) ||
        !QDir().mkpath(folder_.filePath(QStringLiteral("temp")))) {
        failure_ = "cannot write the certificate";
        return;
    }
    std::string configuration = configuration_template;
    replace_all(configuration, "@HTTP@", std::to_string(http_port_));
    replace_all(configuration, "@HTTPS@", std::to_string(https_port_));
    replace_all(configuration, "@SEP@", std::string(1, field_separator));
    replace_all(configuration, "@GBK@", std::string(demo_pages::gbk_keyword));
    if (!write_file(folder_.filePath(QStringLiteral("nginx.conf")), configuration)) {
        failure_ = "cannot write nginx.conf";
    }
}

void NginxSite::start() {
    nginx_.setProcessChannelMode(QProcess::ForwardedChannels);
    nginx_.start(QStringLiteral("/usr/sbin/nginx"),
                 {QStringLiteral("-p"), folder_.path(), QStringLiteral("-c"),
                  folder_.filePath(QStringLiteral("nginx.conf")), QStringLiteral("-e"),
                  folder_.filePath(QStringLiteral("error.log"))});
    if (!nginx_.waitForStarted(5000)) {
        failure_ = "nginx does not start (scripts/setup installs it): " +
                   nginx_.errorString().toStdString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    while (!(accepts(http_port_) && accepts(https_port_))) {
        if (nginx_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            QFile log(folder_.filePath(QStringLiteral("error.log")));
            const QByteArray why = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
            failure_ = "nginx does not listen: " + why.toStdString();
            return;
        }
        QThread::msleep(20);
    }
}

bool NginxSite::allow(const std::string& user, const std::string& password) const {
    // {PLAIN}: nginx reads the password as written.
    return write_file(folder_.filePath(QStringLiteral("users")),
                      user + ":{PLAIN}" + password + "\n");
}

std::string NginxSite::http_url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(http_port_) + path;
}

std::string NginxSite::https_url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(https_port_) + path;
}

std::vector<NginxSite::Logged> NginxSite::requests() const {
    QFile log(folder_.filePath(QStringLiteral("access.log")));
    std::vector<Logged> logged;
    if (!log.open(QIODevice::ReadOnly)) return logged;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const std::vector<std::string> fields = fields_of(line.toStdString());
        if (fields.size() != 5) continue;
        logged.push_back({.request = fields[0],
                          .host = fields[1],
                          .referer = header_field(fields[2]),
                          .authorization = header_field(fields[3]),
                          .status = std::atoi(fields[4].c_str())});
    }
    return logged;
}
