// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "app/history_keeper.h"
#include "app/settings_files.h"

class MainWindow;

// The memory of searched keywords, on the window's thread: its switch in the
// keyword box's menu (the choice written to the user's settings file), the
// keywords kept on disk through the keeper, read once the window has first
// been painted, and offered by the box's drop-down as they come back.
class KeywordMemory final : public QObject {
  public:
    // `keeper` makes every change of the person's files; it outlives this.
    KeywordMemory(QObject& owner, MainWindow& window, HistoryKeeper& keeper,
                  const SettingsInForce& settings);
    KeywordMemory(const KeywordMemory&) = delete;
    KeywordMemory& operator=(const KeywordMemory&) = delete;

    // A search is made with `keyword`: kept while the memory is on.
    void searched(const QString& keyword);
    // The keeper's keywords, back on the window's thread.
    void offer(const keyword_history::Keywords& keywords);

  private:
    void switch_memory(bool on);
    void forget();
    // Once the window has first been painted.
    void load_kept_keywords();

    MainWindow& window_;
    HistoryKeeper& keeper_;
    std::string user_file_;
    HistorySetting memory_;
    // Whether there is a state folder to keep the history in: none without
    // a home.
    bool history_place_;
    bool loaded_ = false;
};
