// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include "app/history_keeper.h"
#include "app/keyword_memory.h"
#include "app/settings_files.h"
#include "app/site_chooser.h"

class MainWindow;
class WorkScheduler;

// What the person sets from the keyword box's menu: the search site
// (SiteChooser) and the memory of searched keywords (KeywordMemory), over
// the one HistoryKeeper that writes the person's files, off the window's
// thread, in the order asked. A problem with a file is named on standard
// error in one line; the window goes on.
class PersonalChoices final : public QObject {
  public:
    // `owner` ends it before the window goes: the history's last changes are
    // waited for then.
    PersonalChoices(QObject& owner, MainWindow& window, WorkScheduler& scheduler,
                    const SettingsInForce& settings, SiteChooser::SetSite set_site);
    // Closes the keeper first: nothing it hands back reaches the two after.
    ~PersonalChoices() override;
    PersonalChoices(const PersonalChoices&) = delete;
    PersonalChoices& operator=(const PersonalChoices&) = delete;

    [[nodiscard]] SiteChooser& site() { return site_; }
    [[nodiscard]] KeywordMemory& memory() { return memory_; }

  private:
    HistoryKeeper keeper_;
    KeywordMemory memory_;
    SiteChooser site_;
};
