// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/event_handlers.h"

#include "app/main_window.h"
#include "search/addresses.h"
#include "search/program_state.h"
#include "search/window_operations.h"

// An entry point that is not set is skipped: the window can be built and
// driven before every workflow is plugged in.

EventHandlers::EventHandlers(MainWindow& window, WindowOperations& operations, ProgramState& state,
                             Workflows workflows)
    : operations_(operations), state_(state), workflows_(std::move(workflows)) {
    connect(&window, &MainWindow::search_clicked, this, [this] { search(); });
    connect(&window, &MainWindow::next_page_clicked, this, [this] { page(0); });
    connect(&window, &MainWindow::add_page_requested, this, [this] { page(1); });
    // The hidden button's check: nothing waits for it to end.
    connect(&window, &MainWindow::update_check_clicked, this, [this] {
        if (workflows_.check_update) workflows_.check_update([] {});
    });
    connect(&window, &MainWindow::list_double_clicked, this, [this] { list_double_clicked(); });
    connect(&window, &MainWindow::banner_pressed, this, [this] { banner_pressed(); });
}

void EventHandlers::window_created(std::function<void()> done) {
    if (workflows_.check_update) {
        workflows_.check_update(std::move(done));
    } else {
        done();
    }
}

// A command made while another waits runs later, but with the keyword that
// the box held at its click, as a person who typed on meanwhile expects.
Text EventHandlers::keyword() { return operations_.get_text(Control::编辑框1); }

// The search's place among the clicks is taken when its turn comes, on the
// window's thread, before its worker exists: the click made last wins
// however the workers are scheduled. Nothing waits for the search itself.
void EventHandlers::search() {
    commands_.submit([this, keyword = keyword()](const std::function<void()>& done) {
        if (workflows_.begin_search) {
            operations_.start_worker(
                [run = workflows_.begin_search(keyword)](const Text&) { run(); });
        }
        done();
    });
}

// The page is raised when the command's turn comes, and the raised value is
// the one loaded; the commands after it wait for its rows.
void EventHandlers::page(int append) {
    commands_.submit([this, append, keyword = keyword()](std::function<void()> done) {
        const int raised = ++state_.current_page;
        if (!workflows_.load_page) {
            done();
            return;
        }
        workflows_.load_page(raised, append, keyword, std::move(done));
    });
}

void EventHandlers::list_double_clicked() {
    const int row = operations_.list_selected_row();
    if (row == -1) return;
    state_.selected_link = operations_.list_cell(row, 1);
    // The worker gets its own copy: a later double-click neither changes nor
    // releases the link of a worker still running.
    if (workflows_.resolve_magnet)
        operations_.start_worker(workflows_.resolve_magnet, state_.selected_link);
}

// The first hand-off's outcome is not looked at; the second follows anyway.
void EventHandlers::banner_pressed() {
    operations_.shell_open(Text(addresses::file_share_page));
    operations_.shell_open(Text(addresses::second_site));
}
