// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the real main window and workflows against the search site and notice
// page in force (the environment's, the settings files' or the fixed ones, as
// the program takes them without options), searches first for the keyword the
// demo site answers in GBK and checks that its titles read as Chinese, then
// clicks "搜  索" for the keyword the box starts with, waits for the rows and
// saves a picture of the window. Exits 0 only when both searches listed their
// rows: how scripts/demo shows, on a machine without a display, that the
// program works end to end.
//
//   demo-check OUTPUT.png

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/event_handlers.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/qt_window_parts.h"
#include "app/result_model.h"
#include "app/settings_files.h"
#include "app/shell_hand_off.h"
#include "app/site_start.h"
#include "demo_pages.h"
#include "search/addresses.h"
#include "search/definitions/site_catalog.h"
#include "search/entry_points.h"
#include "search/program_state.h"
#include "web/curl_session.h"

namespace {

// Clicks "搜  索" and waits until the rows of the search are in, for at most
// 15 seconds; gives how many there are.
int search_and_wait(MainWindow& window) {
    window.results().clear();
    window.findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
    QElapsedTimer clock;
    clock.start();
    while (window.results().rowCount() == 0 && clock.elapsed() < 15000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Let the last rows and the status reach the screen.
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return window.results().rowCount();
}

QString first_title(MainWindow& window) {
    return window.results().data(window.results().index(0, 0), Qt::DisplayRole).toString();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    init_web();
    QApplication application(argc, argv);
    substitute_windows_fonts();
    ProgramState state;
    MainWindow window;
    // Magnet links and download addresses are only printed here.
    QtWindowParts operations(window, [](const QString& address) {
        std::printf("hand-off: %s\n", address.toUtf8().constData());
    });
    // A site definition that a settings file chooses (scripts/demo --site)
    // is read as the program reads it.
    SettingsInForce settings = settings_in_force({}, std::nullopt);
    settings.site_folders = definitions::site_folders(definitions::places_from_environment());
    put_site_in_force(settings, {});
    const addresses::AddressesInUse& in_use = settings.addresses;
    EventHandlers handlers(window, operations.parts(), state,
                           make_workflows(operations.parts(), state,
                                          {.search_roots = in_use.search_roots,
                                           .notice_page = in_use.notice_page,
                                           .definition = settings.definition}));
    bool checked = false;
    handlers.window_created([&] {
        window.show_centred();
        checked = true;
    });
    while (!checked) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    auto* keyword_box = window.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    const QString first_keyword = keyword_box->text();
    // The built-in site's pages in GBK are read as such; a definition's site
    // writes its own.
    bool gbk_read = settings.definition.has_value();
    if (!gbk_read) {
        const QString gbk_keyword = QString::fromUtf8(demo_pages::gbk_keyword);
        keyword_box->setText(gbk_keyword);
        const QString gbk_title = search_and_wait(window) > 0 ? first_title(window) : QString();
        gbk_read = gbk_title.startsWith(gbk_keyword + QStringLiteral(" "));
        std::printf("page in GBK: first title \"%s\"\n", gbk_title.toUtf8().constData());
    }

    keyword_box->setText(first_keyword);
    const int rows = search_and_wait(window);
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    std::printf("%d rows; picture %s\n", rows, saved ? argv[1] : "not saved");
    std::fflush(nullptr);
    // Closed as the program closes: what is under way is called off and the
    // threads end before the window goes.
    handlers.window_closed();
    operations.close();
    return rows > 0 && saved && gbk_read ? 0 : 1;
}
