// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/event_handlers.h"

#include "app/main_window.h"
#include "app/personal_choices.h"
#include "search/addresses.h"
#include "search/desktop.h"
#include "search/program_state.h"
#include "search/torrent_hand_off.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "web/url_parts.h"

// An entry point that is not set is skipped: the window can be built and
// driven before every workflow is plugged in.

EventHandlers::EventHandlers(MainWindow& window, const WindowParts& parts, ProgramState& state,
                             Workflows workflows)
    : window_(window),
      view_(parts.view),
      scheduler_(parts.scheduler),
      desktop_(parts.desktop),
      state_(state),
      workflows_(std::move(workflows)) {
    connect(&window, &MainWindow::search_clicked, this, [this] { search(); });
    connect(&window, &MainWindow::next_page_clicked, this, [this] { page(Paging::replace_list); });
    connect(&window, &MainWindow::add_page_requested, this,
            [this] { page(Paging::append_to_list); });
    // The hidden button's check: nothing waits for it to end.
    connect(&window, &MainWindow::update_check_clicked, this, [this] {
        if (workflows_.check_update) workflows_.check_update([] {});
    });
    connect(&window, &MainWindow::list_double_clicked, this, [this] { list_double_clicked(); });
    connect(&window, &MainWindow::banner_pressed, this, [this] { banner_pressed(); });
    connect(&window, &MainWindow::copy_magnet_requested, this, [this] { copy_magnet(); });
    connect(&window, &MainWindow::copy_address_requested, this, [this] { copy_address(); });
    connect(&window, &MainWindow::copy_file_address_requested, this,
            [this] { copy_file_address(); });
    connect(&window, &MainWindow::row_menu_opening, this, [this] { row_menu_opening(); });
}

void EventHandlers::window_created(std::function<void()> done) {
    if (workflows_.check_update) {
        workflows_.check_update(std::move(done));
    } else {
        done();
    }
}

void EventHandlers::window_closed() {
    if (workflows_.close) workflows_.close();
}

// A command made while another waits runs later, but with the keyword that
// the box held at its click, as a person who typed on meanwhile expects.
Text EventHandlers::keyword() { return view_.get_text(Control::编辑框1); }

void EventHandlers::use_choices(const SettingsInForce& settings) {
    // These handlers own it: it ends, waiting for the history's last changes,
    // before the window operations and the window do.
    choices_ =
        new PersonalChoices(*this, window_, scheduler_, settings, workflows_.set_search_site);
}

void EventHandlers::search() {
    if (choices_ != nullptr) {
        // The placeholder reaches no site: the search follows the site's OK.
        // Until start-up's site is confirmed, the search waits for it.
        if (!choices_->site().settled()) {
            choices_->site().when_settled([this] { search(); });
            return;
        }
        if (choices_->site().site_needed()) {
            choices_->site().ask_for_site([this] { search(); });
            return;
        }
        choices_->memory().searched(window_.keyword());
    }
    if (workflows_.search) workflows_.search(keyword());
}

void EventHandlers::page(Paging paging) {
    if (workflows_.page) workflows_.page(paging, keyword());
}

void EventHandlers::list_double_clicked() { resolve_selected_row(workflows_.resolve_magnet); }

void EventHandlers::copy_magnet() { resolve_selected_row(workflows_.copy_magnet); }

void EventHandlers::resolve_selected_row(const std::function<void(RowLinks)>& resolution) {
    const int row = view_.list_selected_row();
    if (row == -1) return;
    state_.selected_link = view_.list_cell(row, 1);
    if (!resolution) return;
    // The worker gets its own copies: a later double-click neither changes
    // nor releases the links of a worker still running.
    scheduler_.start_worker(
        [resolution, follow = view_.list_cell(row, 2)](Text details) {
            resolution(RowLinks{.details = std::move(details), .follow = follow});
        },
        state_.selected_link);
}

// The address is in the list already: nothing to fetch. A clipboard manager
// keeps what it is given, and the next paste may go anywhere: no user name or
// password goes with it.
void EventHandlers::copy_address() {
    const int row = view_.list_selected_row();
    if (row != -1) desktop_.set_clipboard(without_user_info(view_.list_cell(row, 1)));
}

// Only a row whose own link is a file to fetch has a file address to copy.
void EventHandlers::row_menu_opening() {
    const int row = view_.list_selected_row();
    window_.offer_file_address(row != -1 && is_fetched_link(view_.list_cell(row, 2)));
}

// As for the detail page's address: the copy holds no user name or password.
void EventHandlers::copy_file_address() {
    const int row = view_.list_selected_row();
    if (row == -1) return;
    const Text link = view_.list_cell(row, 2);
    if (is_fetched_link(link)) desktop_.set_clipboard(without_user_info(link));
}

// The first hand-off's outcome is not looked at; the second follows anyway.
void EventHandlers::banner_pressed() {
    desktop_.shell_open(Text(addresses::file_share_page));
    desktop_.shell_open(Text(addresses::second_site));
}
