// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings_files.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <cstdio>
#include <string>

namespace {

// A key's value as written. QSettings reads a value with an unquoted comma
// as a list; an address may hold commas, so the pieces are joined again.
std::string value_of(const QSettings& settings, const char* key) {
    const QVariant value = settings.value(QString::fromLatin1(key));
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    }
    return value.toString().toStdString();
}

QString problem_of(QSettings::Status status) {
    switch (status) {
        case QSettings::NoError:
            return {};
        case QSettings::AccessError:
            return QStringLiteral("cannot be read");
        case QSettings::FormatError:
            return QStringLiteral("is not a settings file");
    }
    return QStringLiteral("cannot be read");
}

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

addresses::GivenAddresses read_settings_file(const QString& path, QString& problem) {
    const QSettings settings(path, QSettings::IniFormat);
    problem = problem_of(settings.status());
    return {.origin = addresses::Origin::settings_file,
            .file = path.toStdString(),
            .search_root = value_of(settings, addresses::search_root_key),
            .notice_page = value_of(settings, addresses::notice_page_key)};
}

addresses::AddressesInUse addresses_in_force(const addresses::GivenAddresses& command_line) {
    std::vector<addresses::GivenAddresses> given{command_line, addresses::from_environment()};
    for (const QString& path : settings_file_paths()) {
        QString problem;
        given.push_back(read_settings_file(path, problem));
        if (!problem.isEmpty())
            report("chenglan: " + path.toStdString() + " " + problem.toStdString());
    }
    addresses::AddressesInUse in_use = addresses::choose_addresses(given);
    for (const std::string& line : in_use.refusals) report(line);
    return in_use;
}
