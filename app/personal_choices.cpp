// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/personal_choices.h"

#include <QEvent>
#include <cerrno>

#include "app/error_line.h"
#include "app/keyword_completer.h"
#include "app/keyword_menu.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/site_dialog.h"
#include "search/settings_edit.h"
#include "search/settings_file.h"
#include "search/texts.h"

namespace {

QStringList listed(const keyword_history::Keywords& keywords) {
    QStringList list;
    for (const std::string& keyword : keywords) list.append(QString::fromStdString(keyword));
    return list;
}

std::vector<std::string> as_stored(const std::vector<Text>& roots) {
    std::vector<std::string> stored;
    stored.reserve(roots.size());
    for (const Text& root : roots) stored.push_back(root.str());
    return stored;
}

// Why the dialog's site was not saved, in its language, the file named after.
QString not_saved(const settings_file::Written& written, const std::string& file) {
    const ChoiceTexts& texts = choice_texts();
    QString reason;
    if (written.not_a_file) {
        reason = to_qstring(texts.settings_not_a_file);
    } else if (written.too_large) {
        reason = to_qstring(texts.settings_too_large);
    } else if (written.error == EACCES || written.error == EPERM) {
        reason = to_qstring(texts.settings_no_permission);
    } else if (written.error == EROFS) {
        reason = to_qstring(texts.settings_read_only);
    } else if (written.error == ENOSPC || written.error == EDQUOT) {
        reason = to_qstring(texts.settings_disk_full);
    } else if (written.error == EWOULDBLOCK) {
        reason = to_qstring(texts.settings_locked);
    } else {
        reason = to_qstring(texts.settings_refused_before) + QString::number(written.error) +
                 to_qstring(texts.settings_refused_after);
    }
    return reason + QLatin1Char('\n') + to_qstring(texts.settings_file_before) +
           QString::fromStdString(file);
}

}  // namespace

PersonalChoices::PersonalChoices(QObject& owner, MainWindow& window,
                                 const SettingsInForce& settings,
                                 std::function<void(std::vector<Text> roots)> set_roots)
    : QObject(&owner),
      window_(window),
      set_roots_(std::move(set_roots)),
      root_source_(settings.root_source),
      roots_in_force_(as_stored(settings.addresses.search_roots)),
      user_file_(settings.user_file),
      memory_(settings.history),
      history_place_(!settings.history_folder.empty()),
      keeper_(*this, settings.history_folder,
              [this](const keyword_history::Keywords& keywords) { offer(keywords); }) {
    KeywordMenu& menu = window.keyword_menu();
    connect(&menu, &KeywordMenu::set_site_chosen, this,
            [this] { open_site_dialog(root_in_force_note(), {}); });
    connect(&menu, &KeywordMenu::remember_switched, this, &PersonalChoices::switch_memory);
    connect(&menu, &KeywordMenu::forget_chosen, this, &PersonalChoices::forget);
    offer({});
    // With the memory off nothing is read, and nothing made, under the
    // state folder. With it on, the keywords are read once the window has
    // first been painted: no one types before that, and a start with a full
    // history then shows the window as soon as one without.
    if (!memory_.on || !history_place_) return;
    if (window_.isVisible()) {
        load_kept_keywords();
    } else {
        window_.installEventFilter(this);
    }
}

bool PersonalChoices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Paint) {
        window_.removeEventFilter(this);
        // Queued: after the paint, not inside it.
        QMetaObject::invokeMethod(this, &PersonalChoices::load_kept_keywords, Qt::QueuedConnection);
    }
    return false;
}

void PersonalChoices::load_kept_keywords() {
    // The memory may have been switched meanwhile, which reads or forgets
    // for itself.
    if (loaded_ || !history_place_) return;
    loaded_ = true;
    if (memory_.on) keeper_.load();
}

void PersonalChoices::ask_for_site(std::function<void()> then) {
    open_site_dialog(to_qstring(choice_texts().site_needed), std::move(then));
}

QString PersonalChoices::root_in_force_note() const {
    const ChoiceTexts& texts = choice_texts();
    std::vector<std::string> shown;
    for (const std::string& root : roots_in_force_) shown.push_back(shown_root(root));
    const QString root = QString::fromStdString(addresses::joined_roots(shown));
    switch (root_source_) {
        case RootSource::command_line:
            return to_qstring(texts.site_from_command_line) + QLatin1Char('\n') + root;
        case RootSource::environment:
            return to_qstring(texts.site_from_environment) + QLatin1Char('\n') + root;
        case RootSource::placeholder:
        case RootSource::settings_file:
            break;
    }
    return {};
}

void PersonalChoices::open_site_dialog(const QString& why, std::function<void()> then) {
    std::vector<std::string> shown;
    if (root_source_ != RootSource::placeholder) shown = roots_in_force_;
    auto* dialog = new SiteDialog(&window_, why, std::move(shown),
                                  [this](const std::string& roots, SiteDialog::Answered answered) {
                                      save_site(roots, std::move(answered));
                                  });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (then) connect(dialog, &QDialog::accepted, this, std::move(then));
    // Modal to the window, without a loop of its own: the window's thread
    // goes on handling events, and `then` follows the OK.
    dialog->open();
}

void PersonalChoices::save_site(const std::string& roots,
                                std::function<void(const QString& problem)> answered) {
    if (user_file_.empty()) {
        write_error_line("chenglan: there is no settings folder to write the search site to");
        answered(to_qstring(choice_texts().settings_no_folder));
        return;
    }
    // The keeper has named a problem, or a warning, on standard error; a
    // file written whose folder was not flushed holds the new site, so it is
    // in force.
    keeper_.change_setting(
        user_file_, addresses::search_root_key, roots,
        [this, roots, answered = std::move(answered)](const settings_file::Written& written) {
            if (!written.problem.empty()) {
                answered(not_saved(written, user_file_));
                return;
            }
            put_in_force(roots);
            answered({});
        });
}

void PersonalChoices::put_in_force(const std::string& roots) {
    // A root from the command line or the environment still wins.
    if (root_source_ != RootSource::placeholder && root_source_ != RootSource::settings_file) {
        return;
    }
    const addresses::AddressesInUse in_use =
        addresses::choose_addresses({{.origin = addresses::Origin::settings_file,
                                      .file = user_file_,
                                      .search_roots = addresses::split_roots(roots),
                                      .notice_page = {}}});
    root_source_ = RootSource::settings_file;
    roots_in_force_ = as_stored(in_use.search_roots);
    if (set_roots_) set_roots_(in_use.search_roots);
}

void PersonalChoices::switch_memory(bool on) {
    if (memory_.kept_off) on = false;
    memory_.on = on;
    // The choice lasts: it is the user's history line. Should it not be
    // written (the keeper names why), it holds for this run all the same.
    if (!user_file_.empty()) {
        keeper_.change_setting(user_file_, settings_file::history_key, on ? "on" : "off", {});
    }
    if (!on) {
        forget();
    } else if (history_place_) {
        loaded_ = true;
        keeper_.load();
    }
    offer({});
}

void PersonalChoices::forget() {
    // Forgotten in the window at once; on disk after the calls asked before.
    offer({});
    if (history_place_) keeper_.forget();
}

void PersonalChoices::searched(const QString& keyword) {
    if (!memory_.on || !history_place_) return;
    keeper_.remember(keyword.toStdString());
}

void PersonalChoices::offer(const keyword_history::Keywords& keywords) {
    window_.keyword_menu().show_memory(memory_.on, !memory_.kept_off);
    window_.keyword_completer().offer(listed(keywords), memory_.on);
}
