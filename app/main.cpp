// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/link_hand_off.h"
#include "app/program.h"
#include "app/settings_files.h"
#include "app/shell_hand_off.h"
#include "app/site_listing.h"
#include "app/site_start.h"
#include "search/addresses.h"
#include "search/definitions/site_catalog.h"
#include "search/entry_points.h"
#include "search/torrent_hand_off.h"
#include "search/update_check.h"
#include "text/gbk_tables.h"
#include "web/curl_session.h"

namespace {

// Reading the code-page tables off ICU takes a few milliseconds, and the
// window's texts need them before it can be shown. On a thread of their own
// they are read while the window is set up. A refused thread costs only
// that overlap: the first conversion then reads the tables itself, and so it
// does when the reading here fails (out of memory, say).
std::jthread read_code_page_tables_ahead() {
    try {
        return std::jthread([] {
            try {
                gbk_tables::read_tables();
            } catch (...) {
                // Let out of the thread's function it would end the process.
            }
        });
    } catch (...) {
        return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    restore_default_child_signal();
    const CommandLine command_line = read_command_line(arguments_of(argc, argv));
    if (command_line.exit_code.has_value()) return answer(command_line);
    // Read before any thread starts: the folders come from the environment.
    if (command_line.list_sites) return list_sites(definitions::places_from_environment());
    // Only the site chosen is read: a look at the others' bytes passes them
    // over, and the whole catalog is read when the site dialog asks for it.
    std::vector<std::string> site_folders =
        definitions::site_folders(definitions::places_from_environment());
    SiteOption site_option = read_site_option(command_line.site, site_folders);
    if (site_option.exit_code.has_value()) return *site_option.exit_code;
    const DisplayPlaces display = display_places(command_line);
    if (report_missing_display(display)) return 1;
    SettingsInForce settings =
        settings_in_force(command_line.addresses, command_line.update_check, command_line.site);
    settings.site_folders = std::move(site_folders);
    put_site_in_force(settings, site_option);
    const addresses::AddressesInUse& in_use = settings.addresses;
    // The web layer takes what it needs of the environment (the proxies,
    // CHENGLAN_DEBUG) this once, before the window system is built and before
    // any thread starts, and its transfers use only that copy: Qt changes the
    // environment as it starts (its start-up notice taken out) and, on
    // Wayland, again when the window first shows (its activation token), by
    // when the transfers' threads run.
    init_web(web_settings_from_environment());
    // So is the cache folder of the torrent files, for the same reason.
    const std::string torrent_folder = torrent_folder_from_environment();

    // No thread of the program's starts before the window system has (see
    // StartedStep): the update check's notice page and the code-page tables
    // are then read while the window is built. On Wayland, Qt takes its
    // activation token out only when the window first shows, which waits for
    // both readings (but for a notice page past its time limit).
    const Text notice_address = in_use.notice_page;
    std::shared_ptr<NoticeReading> notice_ahead;
    // Joined as main returns: by then the tables have long been read.
    std::jthread tables_ahead;
    const auto read_ahead = [&] {
        if (settings.update_check) notice_ahead = read_notice_ahead(notice_address);
        tables_ahead = read_code_page_tables_ahead();
    };
    return run_program(
        argc, argv, display, desktop_hand_off(),
        [&](const WindowParts& window, ProgramState& state) {
            // Off the window's thread, while the window is shown.
            start_removing_old_torrents(window.scheduler, torrent_folder);
            Workflows workflows = make_workflows(window, state,
                                                 {.search_roots = in_use.search_roots,
                                                  .notice_page = notice_address,
                                                  .definition = settings.definition,
                                                  .torrent_folder = torrent_folder},
                                                 std::move(notice_ahead));
            // Without a check the window shows at once.
            if (!settings.update_check) workflows.check_update = nullptr;
            return workflows;
        },
        &settings, read_ahead);
}
