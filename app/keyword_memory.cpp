// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/keyword_memory.h"

#include "app/first_paint.h"
#include "app/keyword_completer.h"
#include "app/keyword_menu.h"
#include "app/main_window.h"
#include "search/settings_file.h"

namespace {

QStringList listed(const keyword_history::Keywords& keywords) {
    QStringList list;
    for (const std::string& keyword : keywords) list.append(QString::fromStdString(keyword));
    return list;
}

}  // namespace

KeywordMemory::KeywordMemory(QObject& owner, MainWindow& window, HistoryKeeper& keeper,
                             const SettingsInForce& settings)
    : QObject(&owner),
      window_(window),
      keeper_(keeper),
      user_file_(settings.user_file),
      memory_(settings.history),
      history_place_(!settings.history_folder.empty()) {
    KeywordMenu& menu = window.keyword_menu();
    connect(&menu, &KeywordMenu::remember_switched, this, &KeywordMemory::switch_memory);
    connect(&menu, &KeywordMenu::forget_chosen, this, &KeywordMemory::forget);
    offer({});
    // With the memory off nothing is read, and nothing made, under the
    // state folder. With it on, the keywords are read once the window has
    // first been painted: no one types before that, and a start with a full
    // history then shows the window as soon as one without.
    if (!memory_.on || !history_place_) return;
    if (window_.isVisible()) {
        load_kept_keywords();
    } else {
        after_first_paint(window_, *this, [this] { load_kept_keywords(); });
    }
}

void KeywordMemory::load_kept_keywords() {
    // The memory may have been switched meanwhile, which reads or forgets
    // for itself.
    if (loaded_ || !history_place_) return;
    loaded_ = true;
    if (memory_.on) keeper_.load();
}

void KeywordMemory::switch_memory(bool on) {
    if (memory_.kept_off) on = false;
    memory_.on = on;
    // The choice lasts: it is the user's history line. Should it not be
    // written (the keeper names why), it holds for this run all the same.
    if (!user_file_.empty()) {
        keeper_.change_settings(user_file_, {{settings_file::history_key, on ? "on" : "off"}}, {});
    }
    if (!on) {
        forget();
    } else if (history_place_) {
        loaded_ = true;
        keeper_.load();
    }
    offer({});
}

void KeywordMemory::forget() {
    // Forgotten in the window at once; on disk after the calls asked before.
    offer({});
    if (history_place_) keeper_.forget();
}

void KeywordMemory::searched(const QString& keyword) {
    if (!memory_.on || !history_place_) return;
    keeper_.remember(keyword.toStdString());
}

void KeywordMemory::offer(const keyword_history::Keywords& keywords) {
    window_.keyword_menu().show_memory(memory_.on, !memory_.kept_off);
    window_.keyword_completer().offer(listed(keywords), memory_.on);
}
