// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/result_search.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "search/fetch_failure.h"
#include "search/list_site.h"
#include "search/page_reading.h"
#include "search/page_rows.h"
#include "search/program_state.h"
#include "search/result_pages.h"
#include "search/site_pages.h"
#include "search/site_roots.h"
#include "search/texts.h"
#include "search/window_view.h"
#include "search/work_scheduler.h"
#include "web/http_request.h"

namespace {

PageRows read_page_rows(const std::vector<Text>& roots, const Text& path,
                        const KeepGoing& keep_going) {
    const RootPage read = fetch_from_roots(roots, path, keep_going);
    PageRows rows{.failure = failure_status(read.page),
                  .rows = {},
                  .root = read.root,
                  .moved_root = read.moved_root};
    // An empty page that was answered is a page without results.
    if (!rows.failure) rows.rows = finished_rows(read.page);
    return rows;
}

// Page `page` of results for `keyword` from `site`: its definition's pages
// when it has one, the built-in site's otherwise.
PageRows read_rows(const std::optional<DefinitionSite>& site, const std::vector<Text>& roots,
                   const Text& keyword, int page, const KeepGoing& keep_going) {
    if (site) return read_site_rows(*site, roots, keyword, page, keep_going);
    return read_page_rows(roots, result_page_path(keyword, page), keep_going);
}

// The status for a page that could not be used; empty for one that can.
Text failure_of(const std::optional<PageRows>& read) {
    if (!read) return workflow_texts().fetch_failed;
    return read->failure.value_or(Text());
}

// Rows from a root other than the first of `made_from`, the roots their list
// was made from, or from one that has moved, say so in the status and name
// the site beside the caption, where an address of any length fits; rows
// from the first root as it is written name nothing. The roots in force may
// have changed since the list was made: its paging is no fallback for that.
void show_rows(WindowView& view, const std::vector<Text>& made_from, const PageRows& read) {
    for (const ResultRow& row : read.rows) {
        const int index = view.list_add_row();
        view.list_set_cell(index, 0, row.title);
        view.list_set_cell(index, 1, row.detail_address);
        if (!row.follow.empty()) view.list_set_cell(index, 2, row.follow);
    }
    const WorkflowTexts& texts = workflow_texts();
    Text status = texts.double_click_hint;
    Text site;
    if (!read.moved_root.empty()) {
        status = texts.site_moved;
        site = texts.moved_to_before + shown_address(read.moved_root);
    } else if (read.root != made_from.front()) {
        status = texts.site_fell_through;
        site = texts.served_by_before + shown_address(read.root);
    }
    view.show_site(site);
    view.show_status(read.rows.empty() ? texts.no_results : status);
}

}  // namespace

// What the commands work on and with: the window's view, the scheduler, the
// program state, the search root and what the command under way reads; on
// the window's thread. The commands' continuations hold it weakly: one that
// comes after the search has gone does nothing.
struct ResultSearch::CommandContext : std::enable_shared_from_this<CommandContext> {
    using Show = std::function<void(CommandContext&, const std::optional<PageRows>&)>;

    CommandContext(WindowView& view, WorkScheduler& scheduler, ProgramState& state, SearchSite site,
                   std::shared_ptr<ListSite> list_site)
        : view(view),
          scheduler(scheduler),
          state(state),
          roots(std::move(site.roots)),
          definition(std::move(site.definition)),
          list_site(std::move(list_site)) {}

    void begin(Text busy);
    void load_changed(CommandQueue::Load load);
    void end(CommandHandle& handle);
    void read_then(CommandHandle handle, std::optional<DefinitionSite> site,
                   std::vector<Text> tried, const Text& keyword, int page, Show show);

    void search(CommandHandle handle, const Text& keyword);
    void load_page(CommandHandle handle, Paging paging, const Text& keyword);
    void show_found(const std::optional<PageRows>& read, std::vector<Text> made_from,
                    std::optional<DefinitionSite> site);
    void show_page(const CommandHandle& handle, int page, Paging paging,
                   const std::optional<PageRows>& read, std::vector<Text> made_from,
                   std::optional<DefinitionSite> site);
    void list_made(const PageRows& read, std::vector<Text> made_from,
                   std::optional<DefinitionSite> site);

    WindowView& view;
    WorkScheduler& scheduler;
    ProgramState& state;
    // Tried in order by a search: at least one. Read as each command
    // begins, and set, on the window's thread.
    std::vector<Text> roots;
    // The definition the roots are read through; none for the built-in site.
    std::optional<DefinitionSite> definition;
    // The root that gave the list shown, which serves its paging, and the
    // roots in force when the list was made, against which its statuses
    // tell a fallback; empty before the first list.
    Text list_root;
    std::vector<Text> list_roots;
    // The definition of the site the list shown came from, which pages it
    // on and follows its rows' links.
    std::optional<DefinitionSite> list_definition;
    std::shared_ptr<ListSite> list_site;
    // What the command under way reads; empty when none is.
    Text busy_status;
    std::size_t waiting = 0;
};

// A command of the queue over the context, which may have gone by the time
// its turn comes.
CommandQueue::Command ResultSearch::command(const std::weak_ptr<CommandContext>& context,
                                            CommandRun run) {
    return [context, run = std::move(run)](CommandHandle handle) {
        const std::shared_ptr<CommandContext> alive = context.lock();
        if (!alive) {
            handle.end();
            return;
        }
        run(*alive, std::move(handle));
    };
}

// A command begins: it shows what it reads, and the window is busy.
void ResultSearch::CommandContext::begin(Text busy) {
    busy_status = std::move(busy);
    view.set_busy(true);
    view.show_status(with_waiting(busy_status, waiting));
}

// The queue's load changed: the status counts the commands that wait.
void ResultSearch::CommandContext::load_changed(CommandQueue::Load load) {
    waiting = load.waiting;
    if (!load.running) {
        busy_status = {};
        view.set_busy(false);
        return;
    }
    if (!busy_status.empty()) view.show_status(with_waiting(busy_status, waiting));
}

// A command ends, whatever became of it, and lets the next one run.
void ResultSearch::CommandContext::end(CommandHandle& handle) {
    busy_status = {};
    handle.end();
}

// Reads `path` under the first of `tried` that answers, off the window's
// thread, for as long as the command wants it, then has `show` show what
// came, and ends the command on every path.
void ResultSearch::CommandContext::read_then(CommandHandle handle,
                                             std::optional<DefinitionSite> site,
                                             std::vector<Text> tried, const Text& keyword, int page,
                                             Show show) {
    // Asked before the handle moves to the continuation.
    std::function<bool()> wanted = handle.wanted_check();
    scheduler.in_background(
        [site = std::move(site), tried = std::move(tried), keyword, page,
         wanted = std::move(wanted)] { return read_rows(site, tried, keyword, page, wanted); },
        [context = weak_from_this(), handle = std::move(handle),
         show = std::move(show)](const std::optional<PageRows>& read) mutable {
            const std::shared_ptr<CommandContext> alive = context.lock();
            // Called off: the command has ended already, and nothing of it
            // reaches the window.
            if (!alive || !handle.wanted()) return;
            try {
                show(*alive, read);
            } catch (...) {
                // Out of memory for a huge page, say: the run ends as a failed
                // one; should even that status fail, it ends in silence.
                try {
                    alive->view.show_status(workflow_texts().fetch_failed);
                } catch (...) {
                }
            }
            alive->end(handle);
        });
}

void ResultSearch::CommandContext::search(CommandHandle handle, const Text& keyword) {
    begin(workflow_texts().searching);
    read_then(std::move(handle), definition, roots, keyword, 1,
              [made_from = roots, site = definition](CommandContext& context,
                                                     const std::optional<PageRows>& read) {
                  context.show_found(read, made_from, site);
              });
}

void ResultSearch::CommandContext::show_found(const std::optional<PageRows>& read,
                                              std::vector<Text> made_from,
                                              std::optional<DefinitionSite> site) {
    if (const Text failure = failure_of(read); !failure.empty()) {
        view.show_status(failure);
        return;
    }
    scheduler.run_exclusive([&] {
        view.show_status(workflow_texts().fetched);
        view.list_clear();
        state.current_page = 1;
        show_rows(view, made_from, *read);
    });
    list_made(*read, std::move(made_from), std::move(site));
}

// A list is shown: its site pages it on and follows its rows' links.
void ResultSearch::CommandContext::list_made(const PageRows& read, std::vector<Text> made_from,
                                             std::optional<DefinitionSite> site) {
    list_root = read.root;
    list_roots = std::move(made_from);
    list_definition = std::move(site);
    list_site->set(list_definition);
}

void ResultSearch::CommandContext::load_page(CommandHandle handle, Paging paging,
                                             const Text& keyword) {
    // Taken when the command's turn comes, so it pages on from the list that
    // the commands before it left; current_page itself is raised only with
    // the rows, so a page that fails, or is called off by a search, leaves
    // it as the list is.
    const auto page =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(state.current_page) + 1U);
    // The list's own site pages on; before any list, the roots are tried as
    // a search tries them.
    const bool listed = !list_root.empty();
    std::optional<DefinitionSite> site = listed ? list_definition : definition;
    // A definition that asks for no page gives all its results at once: the
    // list shown is all there is, and it stays.
    if (site && !site->compiled->pages && page > 1) {
        view.show_status(workflow_texts().one_page_only);
        end(handle);
        return;
    }
    begin(fetching_page(page));
    std::vector<Text> tried = listed ? std::vector<Text>{list_root} : roots;
    Show show = [handle, page, paging, made_from = listed ? list_roots : roots, site](
                    CommandContext& context, const std::optional<PageRows>& read) {
        context.show_page(handle, page, paging, read, made_from, site);
    };
    read_then(std::move(handle), std::move(site), std::move(tried), keyword, page, std::move(show));
}

void ResultSearch::CommandContext::show_page(const CommandHandle& handle, int page, Paging paging,
                                             const std::optional<PageRows>& read,
                                             std::vector<Text> made_from,
                                             std::optional<DefinitionSite> site) {
    // Nothing, or only part of the page, was read: a cut-off list would pass
    // for a whole page.
    if (const Text failure = failure_of(read); !failure.empty()) {
        view.show_status(failure);
        return;
    }
    scheduler.run_exclusive([&] {
        state.current_page = page;
        if (paging == Paging::replace_list) view.list_clear();
        show_rows(view, made_from, *read);
    });
    list_made(*read, std::move(made_from), std::move(site));
    // The label follows a second later, unless a later command has started
    // meanwhile: it would then speak of a list that is no longer shown.
    scheduler.call_later(1000, [context = weak_from_this(), handle] {
        const std::shared_ptr<CommandContext> alive = context.lock();
        if (alive && handle.wanted())
            alive->view.show_status(page_label(alive->state.current_page));
    });
}

ResultSearch::ResultSearch(WindowView& view, WorkScheduler& scheduler, ProgramState& state,
                           SearchSite site, std::shared_ptr<ListSite> list_site)
    : context_(std::make_shared<CommandContext>(view, scheduler, state, std::move(site),
                                                std::move(list_site))),
      commands_([context = std::weak_ptr<CommandContext>(context_)](CommandQueue::Load load) {
          if (const std::shared_ptr<CommandContext> alive = context.lock())
              alive->load_changed(load);
      }) {}

ResultSearch::~ResultSearch() = default;

void ResultSearch::search(const Text& keyword) {
    commands_.submit_calling_off(
        command(context_, [keyword](CommandContext& context, CommandHandle handle) {
            context.search(std::move(handle), keyword);
        }));
}

void ResultSearch::page(Paging paging, const Text& keyword) {
    commands_.submit(
        command(context_, [paging, keyword](CommandContext& context, CommandHandle handle) {
            context.load_page(std::move(handle), paging, keyword);
        }));
}

void ResultSearch::call_off() { commands_.call_off(); }

void ResultSearch::set_site(SearchSite site) {
    if (site.roots.empty()) return;
    context_->roots = std::move(site.roots);
    context_->definition = std::move(site.definition);
}
