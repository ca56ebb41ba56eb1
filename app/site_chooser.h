// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/history_keeper.h"
#include "app/settings_files.h"
#include "search/search_site.h"

class MainWindow;
class SiteDialog;
class WorkScheduler;

// The search site, chosen from the keyword box's menu on the window's
// thread: the site dialog, the two lines of the user's settings file it
// writes (site= and search-root=, through the keeper), and the site and
// roots in force once written, unless the command line or the environment
// gives them. The catalog of definitions is read for the dialog off the
// window's thread, each time it opens; a file that cannot be read is named
// on standard error once in a run.
class SiteChooser final : public QObject {
  public:
    using SetSite = std::function<void(SearchSite site)>;

    // `keeper` makes every change of the person's files, and `scheduler`
    // reads the catalog; both outlive this. `set_site` puts a new site in
    // force.
    SiteChooser(QObject& owner, MainWindow& window, HistoryKeeper& keeper, WorkScheduler& scheduler,
                const SettingsInForce& settings, SetSite set_site);
    SiteChooser(const SiteChooser&) = delete;
    SiteChooser& operator=(const SiteChooser&) = delete;

    // Whether the built-in site's placeholder root is in force, which
    // reaches no site.
    [[nodiscard]] bool site_needed() const;
    // Opens the site dialog saying that a site is needed first; `then` runs
    // once one is set.
    void ask_for_site(std::function<void()> then);
    // Whether the site in force is the one a look at every definition gives.
    // Start-up takes a file named after the id at its word; once the window
    // has first been painted, every file is looked at off the window's
    // thread, and the site in force corrected where another file of the id
    // comes first.
    [[nodiscard]] bool settled() const { return settled_; }
    // `then` runs on the window's thread once settled (at once when it is).
    void when_settled(std::function<void()> then);

  private:
    void settle();
    void open_site_dialog(const QString& why, std::function<void()> then);
    void read_catalog(SiteDialog* dialog);
    void save(const std::string& site, const std::string& roots,
              std::function<void(const QString& problem)> answered);
    void put_in_force(const std::string& site, const std::string& roots);
    // Puts site_ in force, with the person's settings and roots.
    void use_site();
    [[nodiscard]] QString in_force_note() const;

    MainWindow& window_;
    HistoryKeeper& keeper_;
    WorkScheduler& scheduler_;
    SetSite set_site_;
    std::string user_file_;
    std::vector<std::string> folders_;
    settings_file::SiteSettings site_settings_;
    RootSource root_source_;
    // The roots the person gave, as stored; empty when none is given.
    std::vector<std::string> given_roots_;
    SiteSource site_source_;
    // The site definition in force, by id, and its compiled form; empty and
    // none for the built-in site.
    std::string site_id_;
    std::shared_ptr<const reading::CompiledSite> site_;
    // The ready sites of the catalog read last, by id.
    std::map<std::string, std::shared_ptr<const reading::CompiledSite>, std::less<>> ready_;
    bool settled_ = true;
    std::vector<std::function<void()>> waiting_;
    // The refusals and old addresses already named on standard error.
    std::set<std::string> named_;
};
