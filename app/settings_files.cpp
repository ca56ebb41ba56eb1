// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings_files.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/error_line.h"
#include "search/shown_text.h"
#include "search/whole_file.h"

namespace {

std::string too_large() {
    return "larger than " + std::to_string(settings_file::size_limit / 1024) + " KiB";
}

RootSource source_of(addresses::Origin origin) {
    switch (origin) {
        case addresses::Origin::command_line:
            return RootSource::command_line;
        case addresses::Origin::environment:
            return RootSource::environment;
        case addresses::Origin::settings_file:
            break;
    }
    return RootSource::settings_file;
}

// The first place that gives a search root the program takes.
RootSource root_source(const std::vector<addresses::GivenAddresses>& given) {
    for (const addresses::GivenAddresses& place : given) {
        for (const std::string& root : place.search_roots) {
            if (addresses::is_web_address(root)) return source_of(place.origin);
        }
    }
    return RootSource::placeholder;
}

// The XDG base directory rule: a variable that is unset, empty or not an
// absolute path is not used.
std::string history_folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/chenglan";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/.local/state/chenglan";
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
    // Only a regular file within the limit is read: a FIFO or a device could
    // hold start-up forever or feed it without end.
    const whole_file::Contents contents = whole_file::read(name, settings_file::size_limit);
    int error = contents.error;
    // A folder is named as the system names it, not passed over as a device is.
    std::error_code no_folder;
    if (contents.not_a_file && std::filesystem::is_directory(name, no_folder)) error = EISDIR;
    // No file, or no folder for it: nothing is given, and nothing is wrong.
    if (error == ENOENT) return nothing;
    if (error != 0) {
        problems.push_back("chenglan: " + shown_text::quoted(name) +
                           " cannot be read: " + std::strerror(error));
        return nothing;
    }
    if (contents.not_a_file || contents.too_large) {
        problems.push_back("chenglan: " + name + " skipped: " +
                           (contents.not_a_file ? std::string("not a regular file") : too_large()));
        return nothing;
    }
    settings_file::Reading reading = settings_file::read(name, contents.bytes);
    problems.insert(problems.end(), reading.refusals.begin(), reading.refusals.end());
    reading.refusals.clear();
    return reading;
}

SettingsInForce settings_in_force(const addresses::GivenAddresses& command_line,
                                  std::optional<bool> update_check, const std::string& site) {
    std::vector<addresses::GivenAddresses> given{command_line, addresses::from_environment()};
    const QStringList paths = settings_file_paths();
    std::optional<bool> history;
    bool history_kept_off = false;
    SiteSetting chosen;
    if (!site.empty()) chosen = {.id = site, .source = SiteSource::command_line, .file = {}};
    settings_file::SiteSettings site_settings;
    for (const QString& path : paths) {
        std::vector<std::string> problems;
        settings_file::Reading reading = read_settings_file(path, problems);
        for (const std::string& line : problems) write_error_line(line);
        if (chosen.id.empty() && !reading.site.empty()) {
            chosen = {.id = reading.site,
                      .source = SiteSource::settings_file,
                      .file = reading.given.file};
        }
        given.push_back(std::move(reading.given));
        // The first place that gives it decides, as for the addresses.
        if (!update_check.has_value()) update_check = reading.update_check;
        if (!history.has_value()) history = reading.history;
        // A setting a more important file gave stays.
        for (auto& [id, values] : reading.site_settings) {
            site_settings[id].merge(values);
        }
        // The user's file comes first; every other one is the system's.
        if (path != paths.constFirst() && reading.history == false) history_kept_off = true;
    }
    SettingsInForce in_force{
        .addresses = addresses::choose_addresses(given),
        .update_check = update_check.value_or(true),
        .root_source = root_source(given),
        .history = {.on = history.value_or(false) && !history_kept_off,
                    .kept_off = history_kept_off},
        .user_file =
            paths.isEmpty() ? std::string() : QFile::encodeName(paths.constFirst()).toStdString(),
        .history_folder = history_folder(),
        .site = std::move(chosen),
        .site_folders = {},
        .site_settings = std::move(site_settings),
        .definition = std::nullopt,
        .site_name = {},
        .site_settled = true,
    };
    for (const std::string& line : in_force.addresses.refusals) write_error_line(line);
    return in_force;
}
