// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/history_keeper.h"
#include "app/settings_files.h"
#include "text/text.h"

class MainWindow;

// What the person sets from the keyword box's menu, on the window's thread:
// the search site (written to the user's settings file, in force once
// written unless the command line or the environment gives one) and the
// memory of searched keywords (its choice written there too, the keywords
// kept on disk and offered by the box as they come back). Every file is
// written by one HistoryKeeper, off the window's thread, in the order asked.
// A problem with a file is named on standard error in one line; the window
// goes on.
class PersonalChoices final : public QObject {
  public:
    // `set_roots` puts new search roots in force. `owner` ends it before the
    // window goes: the history's last changes are waited for then.
    PersonalChoices(QObject& owner, MainWindow& window, const SettingsInForce& settings,
                    std::function<void(std::vector<Text> roots)> set_roots);
    PersonalChoices(const PersonalChoices&) = delete;
    PersonalChoices& operator=(const PersonalChoices&) = delete;

    // Whether the search root is still the placeholder, which reaches no site.
    [[nodiscard]] bool site_needed() const { return root_source_ == RootSource::placeholder; }
    // Opens the site dialog saying that a site is needed first; `then` runs
    // once one is set.
    void ask_for_site(std::function<void()> then);
    // A search is made with `keyword`: kept while the memory is on.
    void searched(const QString& keyword);

  private:
    void open_site_dialog(const QString& why, std::function<void()> then);
    void save_site(const std::string& roots, std::function<void(const QString& problem)> answered);
    void put_in_force(const std::string& roots);
    [[nodiscard]] QString root_in_force_note() const;
    void switch_memory(bool on);
    void forget();
    void offer(const keyword_history::Keywords& keywords);
    // Watches the window for its first paint, after which the kept keywords
    // are read.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void load_kept_keywords();

    MainWindow& window_;
    std::function<void(std::vector<Text>)> set_roots_;
    RootSource root_source_;
    // The roots in force, as stored.
    std::vector<std::string> roots_in_force_;
    std::string user_file_;
    HistorySetting memory_;
    // Whether there is a state folder to keep the history in: none without
    // a home.
    bool history_place_;
    HistoryKeeper keeper_;
    bool loaded_ = false;
};
