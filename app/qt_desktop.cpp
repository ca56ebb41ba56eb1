// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <utility>

#include "app/link_uri.h"
#include "app/qt_text.h"
#include "app/window_thread.h"

QtDesktop::QtDesktop(WindowThread& window_thread, std::function<bool()> while_open,
                     ShellHandOff open_web_address, LinkHandOff hand_off_magnet,
                     FileHandOff hand_off_file)
    : window_thread_(window_thread),
      while_open_(std::move(while_open)),
      open_web_address_(std::move(open_web_address)),
      hand_off_magnet_(std::move(hand_off_magnet)),
      hand_off_file_(std::move(hand_off_file)) {}

void QtDesktop::shell_open(const Text& address) {
    window_thread_.call([&] {
        if (open_web_address_) open_web_address_(to_qstring(address));
    });
}

// The hand-off and its wait run on the calling thread, a worker's: the window
// goes on while xdg-open decides. There is no owner window to look for.
Desktop::HandOff QtDesktop::open_address(const Text& address) {
    if (!hand_off_magnet_) return {};
    return hand_off_magnet_(to_qstring(address), while_open_);
}

// The path goes on as the file system's bytes: no text conversion could
// give a name made of others.
Desktop::HandOff QtDesktop::open_file(const std::string& path) {
    if (!hand_off_file_) return {};
    return hand_off_file_(path, while_open_);
}

// The clipboard belongs to the window system's connection, which only the
// window's thread may use. What it gets is a link, in the form the hand-off
// passes on: pasted, it is the link that xdg-open would have been given.
void QtDesktop::set_clipboard(const Text& text) {
    window_thread_.call([&] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(link_uri(to_qstring(text)));
    });
}
