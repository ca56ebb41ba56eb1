// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void report(const std::string& line) { std::fputs((line + "\n").c_str(), stderr); }

// The whole file, or the errno of what kept it from being read.
struct FileContents {
    std::string bytes;
    int error = 0;
};

FileContents read_whole(const std::string& name) {
    FileContents contents;
    const int file = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {{}, errno};
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got > 0) {
            contents.bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            contents.error = errno;
            break;
        }
    }
    ::close(file);
    return contents;
}

}  // namespace

QStringList settings_file_paths() {
    QStringList paths;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        paths.append(folder + QStringLiteral("/chenglan/chenglan.conf"));
    }
    paths.removeDuplicates();
    return paths;
}

settings_file::Reading read_settings_file(const QString& path, std::vector<std::string>& problems) {
    const std::string name = QFile::encodeName(path).toStdString();
    settings_file::Reading nothing;
    nothing.given = {.origin = addresses::Origin::settings_file,
                     .file = name,
                     .search_roots = {},
                     .notice_page = {}};
    const FileContents contents = read_whole(name);
    // No file, or no folder for it: nothing is given, and nothing is wrong.
    if (contents.error == ENOENT) return nothing;
    if (contents.error != 0) {
        problems.push_back("chenglan: " + name +
                           " cannot be read: " + std::strerror(contents.error));
        return nothing;
    }
    settings_file::Reading reading = settings_file::read(name, contents.bytes);
    problems.insert(problems.end(), reading.refusals.begin(), reading.refusals.end());
    reading.refusals.clear();
    return reading;
}

SettingsInForce settings_in_force(const addresses::GivenAddresses& command_line,
                                  std::optional<bool> update_check) {
    std::vector<addresses::GivenAddresses> given{command_line, addresses::from_environment()};
    for (const QString& path : settings_file_paths()) {
        std::vector<std::string> problems;
        settings_file::Reading reading = read_settings_file(path, problems);
        for (const std::string& line : problems) report(line);
        given.push_back(std::move(reading.given));
        // The first place that gives it decides, as for the addresses.
        if (!update_check.has_value()) update_check = reading.update_check;
    }
    SettingsInForce in_force{.addresses = addresses::choose_addresses(given),
                             .update_check = update_check.value_or(true)};
    for (const std::string& line : in_force.addresses.refusals) report(line);
    return in_force;
}
