// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings_files.h"

#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <string>

#include "search/settings_file.h"

namespace {

void report(const std::string& line) { std::fputs((line + "\n").c_str(), stderr); }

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

addresses::GivenAddresses read_settings_file(const QString& path,
                                             std::vector<std::string>& problems) {
    const std::string name = path.toStdString();
    addresses::GivenAddresses nothing{.origin = addresses::Origin::settings_file,
                                      .file = name,
                                      .search_root = {},
                                      .notice_page = {}};
    QFile file(path);
    if (!file.exists()) return nothing;
    QByteArray contents;
    if (file.open(QIODevice::ReadOnly)) contents = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        problems.push_back("chenglan: " + name + " cannot be read");
        return nothing;
    }
    settings_file::Reading reading = settings_file::read_addresses(
        name, std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())));
    problems.insert(problems.end(), reading.refusals.begin(), reading.refusals.end());
    return reading.given;
}

addresses::AddressesInUse addresses_in_force(const addresses::GivenAddresses& command_line) {
    std::vector<addresses::GivenAddresses> given{command_line, addresses::from_environment()};
    for (const QString& path : settings_file_paths()) {
        std::vector<std::string> problems;
        given.push_back(read_settings_file(path, problems));
        for (const std::string& line : problems) report(line);
    }
    addresses::AddressesInUse in_use = addresses::choose_addresses(given);
    for (const std::string& line : in_use.refusals) report(line);
    return in_use;
}
