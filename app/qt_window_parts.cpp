// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_window_parts.h"

#include <utility>

#include "app/main_window.h"
#include "web/curl_session.h"

QtWindowParts::QtWindowParts(MainWindow& window, ShellHandOff open_web_address, ThreadStarter start)
    : QtWindowParts(window, std::move(open_web_address),
                    desktop_link_hand_off({.show_output = web_settings()->report_transfers}),
                    std::move(start)) {}

QtWindowParts::QtWindowParts(MainWindow& window, ShellHandOff open_web_address,
                             LinkHandOff hand_off_magnet, ThreadStarter start)
    : QtWindowParts(window, std::move(open_web_address), std::move(hand_off_magnet),
                    desktop_file_hand_off({.show_output = web_settings()->report_transfers}),
                    std::move(start)) {}

QtWindowParts::QtWindowParts(MainWindow& window, ShellHandOff open_web_address,
                             LinkHandOff hand_off_magnet, FileHandOff hand_off_file,
                             ThreadStarter start)
    : window_thread_(window),
      view_(window, window_thread_),
      scheduler_(window, window_thread_, open_, std::move(start)),
      desktop_(window_thread_, scheduler_.while_open(), std::move(open_web_address),
               std::move(hand_off_magnet), std::move(hand_off_file)) {}

QtWindowParts::~QtWindowParts() { close(); }

void QtWindowParts::close() {
    *open_ = false;
    // Workers waiting for the window's thread wake up now, with WindowClosed,
    // and the transfers see that the program closes: they all end soon.
    window_thread_.close();
    scheduler_.join_threads();
}
