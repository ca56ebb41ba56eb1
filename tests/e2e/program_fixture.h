// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/event_handlers.h"
#include "app/link_hand_off.h"
#include "app/main_window.h"
#include "app/qt_window_parts.h"
#include "event_wait.h"
#include "search/program_state.h"
#include "search/search_site.h"
#include "test_site.h"

// A program's own text as the window shows it.
[[nodiscard]] QString ui(const char* utf8);

// A page sent in twenty pieces over about `milliseconds`: a site that holds
// the request.
[[nodiscard]] test_site::Reply held(std::string body, int milliseconds);

// The root of a loopback site that has stopped: nothing listens there.
[[nodiscard]] std::string dead_root();

// The request target of the first result page for the box's first keyword.
inline constexpr const char* first_page_target = "/s/%E5%8A%9F%E5%A4%AB%32/1/";

// The whole program assembled as its entry point does it: the real main
// window, its window operations and handlers, and the real workflows, over a
// loopback site that serves the demo pages (notice version "1.5" unless a
// test says otherwise). Hand-offs to the desktop are recorded, not carried
// out; magnet links count as taken unless a test hands them to the desktop.
//
// The threads of the workers and of background work, counted as the window
// operations' crew starts them, so that a test can wait for them to end.
class FixtureThreads {
  public:
    // Any thread: starts `run` on a thread that the crew then owns.
    [[nodiscard]] std::thread start(std::function<void()> run);
    [[nodiscard]] int started() const { return started_->load(); }
    // Window's thread: handles events, which the threads' window operations
    // need, until every thread has ended. False after ten seconds.
    [[nodiscard]] bool wait_for_all() const;

  private:
    // Shared with the threads, which may end after the fixture.
    std::shared_ptr<std::atomic<int>> started_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

// The fixture closes as the program does, and waits for every thread it
// started before its window goes.
class ProgramFixture : public testing::Test {
  protected:
    ProgramFixture() : ProgramFixture(test_site::Loopback::ipv4) {}
    // The site listens there; its addresses, the search root's among them,
    // have the host of that loopback address.
    explicit ProgramFixture(test_site::Loopback loopback);
    ~ProgramFixture() override;
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Start-up in the program's order: the created event's update check
    // against `notice_address`, then, once it has ended, the window shown
    // centred; returns when the window is on the screen. `read_ahead` begins
    // the first reading of the notice before the window is made, as the
    // program's entry point does. Without `update_check` there is no check,
    // as with the switch off: the window shows at once.
    void start_program(const std::string& notice_address, bool read_ahead = false,
                       bool update_check = true);
    void start_program() { start_program(site.url("/notice.html")); }
    // From now on magnet links go to the desktop's xdg-open, as in the
    // program, instead of being recorded.
    void hand_magnets_to_the_desktop() { desktop_magnets_ = true; }
    // The search roots that start_program gives the search, in order, in
    // place of the site's own address.
    void use_search_roots(std::vector<std::string> roots) { search_roots_ = std::move(roots); }
    void use_search_root(std::string root) { use_search_roots({std::move(root)}); }
    // The search reads its roots through `site`'s definition.
    void use_definition(DefinitionSite site) { definition_ = std::move(site); }
    // Rows' .torrent files are kept in `folder`.
    void use_torrent_folder(std::string folder) { torrent_folder_ = std::move(folder); }
    // The files handed to the desktop: each one's path, and its bytes then.
    struct HandedFile {
        std::string path;
        std::string bytes;
    };
    [[nodiscard]] std::vector<HandedFile> files_handed() const {
        const std::lock_guard lock(hand_off_mutex_);
        return files_handed_;
    }

    // What the site answers for one request target in place of its demo page.
    void script(const std::string& target, test_site::Reply reply);
    void set_notice_version(const std::string& version);

    template <class Widget = QWidget>
    [[nodiscard]] Widget* find(const char16_t* name) const {
        return window.findChild<Widget*>(QString::fromUtf16(name));
    }

    // What a person sees: the status label, the list's rows and cells.
    [[nodiscard]] QString status() const;
    [[nodiscard]] int row_count() const;
    [[nodiscard]] QString cell(int row, int column) const;
    [[nodiscard]] bool wait_for_status(const QString& text) const;

    void click(const char16_t* button) const;
    // The first click selects the row, the second press is the double-click.
    void double_click_at(QPoint where) const;
    void double_click_row(int row) const;
    // Opens the row menu of `row` with the Menu key and chooses the entry
    // of `key`; false when no menu opened.
    [[nodiscard]] bool choose_from_row_menu(int row, Qt::Key key);
    // Clicks "搜  索" and waits until its worker has listed its rows.
    [[nodiscard]] bool search_and_wait();

    // The targets of the requests received so far, in order.
    [[nodiscard]] std::vector<std::string> targets() const;
    [[nodiscard]] std::vector<QString> hand_offs() const;

    [[nodiscard]] std::string site_root() const { return site.url(""); }

  private:
    test_site::Reply serve(const test_site::Request& request);

    // Site threads read these while the test writes them.
    mutable std::mutex site_mutex_;
    std::map<std::string, test_site::Reply> scripted_;
    std::string notice_version_ = "1.5";
    std::vector<std::string> search_roots_;
    std::optional<DefinitionSite> definition_;
    std::string torrent_folder_;

    // The window's thread writes the hand-offs; the test reads them.
    mutable std::mutex hand_off_mutex_;
    std::vector<QString> handed_off_;
    std::vector<HandedFile> files_handed_;
    std::atomic<bool> desktop_magnets_{false};

  protected:
    // Threads that the window's operations have started, workers included.
    [[nodiscard]] int threads_started() const { return threads_.started(); }
    // Handles events until every thread started so far has ended.
    [[nodiscard]] bool wait_for_threads() const { return threads_.wait_for_all(); }

  private:
    FixtureThreads threads_;

  protected:
    test_site::TestSite site{[this](const test_site::Request& request) { return serve(request); }};
    MainWindow window;
    QtWindowParts operations{
        window,
        [this](const QString& address) {
            const std::lock_guard lock(hand_off_mutex_);
            handed_off_.push_back(address);
        },
        [this](const QString& link, const std::function<bool()>& while_open) {
            if (desktop_magnets_) return desktop_link_hand_off()(link, while_open);
            const std::lock_guard lock(hand_off_mutex_);
            handed_off_.push_back(link);
            return Desktop::HandOff{.taken = true, .failed_later = {}};
        },
        // A stand-in for the torrent client: it keeps what it was given, as
        // it was when given.
        [this](const std::string& path, const std::function<bool()>&) {
            std::ifstream file(path, std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(file), {}};
            const std::lock_guard lock(hand_off_mutex_);
            files_handed_.push_back({path, std::move(bytes)});
            return Desktop::HandOff{.taken = true, .failed_later = {}};
        },
        [this](std::function<void()> run) { return threads_.start(std::move(run)); }};
    ProgramState state;
    std::unique_ptr<EventHandlers> handlers;
};
