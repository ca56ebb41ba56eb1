// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <memory>

#include "app/link_hand_off.h"
#include "app/qt_desktop.h"
#include "app/qt_window_view.h"
#include "app/qt_work_scheduler.h"
#include "app/shell_hand_off.h"
#include "app/thread_crew.h"
#include "app/window_thread.h"
#include "search/window_parts.h"

class MainWindow;

// The window's view, the scheduler of its work and the desktop over the Qt
// main window, and what they share: the window's thread, which carries the
// view's and the desktop's calls and the scheduler's posts, and whether the
// program is still open, which the scheduler's runs and the desktop's
// magnet hand-off ask. Both are owned here and lent to the three by
// reference, so that the close below reaches all of them at once.
//
// Threads: the window's thread constructs and closes this; the parts may be
// called from any thread, and carry their work to the window's thread as
// each of them says.
//
// close() ends it all in order, on the window's thread once its loop has
// ended: nothing more reaches the window, the transfers are called off, and
// the threads end. What was posted to the window's thread and not yet made
// is dropped with it, so a posted call never outlives what it refers to.
class QtWindowParts {
  public:
    // Must be constructed on the window's thread. Workers and background
    // work get their threads from `start`.
    QtWindowParts(MainWindow& window, ShellHandOff open_web_address,
                  ThreadStarter start = start_thread);
    // Magnet links go to `hand_off_magnet`; the constructor above gives them
    // to the desktop's xdg-open, and so does this one torrent files.
    QtWindowParts(MainWindow& window, ShellHandOff open_web_address, LinkHandOff hand_off_magnet,
                  ThreadStarter start = start_thread);
    // Torrent files go to `hand_off_file`.
    QtWindowParts(MainWindow& window, ShellHandOff open_web_address, LinkHandOff hand_off_magnet,
                  FileHandOff hand_off_file, ThreadStarter start = start_thread);
    // Closes first, if that has not been done.
    ~QtWindowParts();
    QtWindowParts(const QtWindowParts&) = delete;
    QtWindowParts& operator=(const QtWindowParts&) = delete;

    [[nodiscard]] QtWindowView& view() { return view_; }
    [[nodiscard]] QtWorkScheduler& scheduler() { return scheduler_; }
    [[nodiscard]] QtDesktop& desktop() { return desktop_; }
    // The three parts, for the workflows.
    [[nodiscard]] WindowParts parts() {
        return {.view = view_, .scheduler = scheduler_, .desktop = desktop_};
    }

    // Window's thread, once its loop has ended and the workflows have called
    // off their work: waits for the threads, which end soon, then takes no
    // call any more.
    void close();

  private:
    // True until close(); the transfers keep a copy of the pointer and ask
    // it from their own threads.
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
    WindowThread window_thread_;
    // They hold references to the two above, and so come after them.
    QtWindowView view_;
    QtWorkScheduler scheduler_;
    QtDesktop desktop_;
};
