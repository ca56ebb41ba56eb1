// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/site_chooser.h"

#include <QPointer>
#include <cerrno>

#include "app/error_line.h"
#include "app/first_paint.h"
#include "app/keyword_menu.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/site_dialog.h"
#include "search/addresses.h"
#include "search/reading/compiled_catalog.h"
#include "search/settings_edit.h"
#include "search/site_choice.h"
#include "search/texts.h"
#include "search/work_scheduler.h"

namespace {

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

// The catalog as the dialog lists it: each file in force, hidden ones left
// out.
std::vector<SiteItem> listed(
    const definitions::SiteCatalog& catalog,
    const std::map<std::string, std::shared_ptr<const reading::CompiledSite>, std::less<>>& ready) {
    std::vector<SiteItem> items;
    for (const definitions::CatalogEntry& entry : catalog.entries) {
        const definitions::Reading& reading = entry.reading;
        switch (entry.state()) {
            case definitions::SiteState::hidden:
                break;
            case definitions::SiteState::refused:
                items.push_back({reading.id.empty() ? reading.file : reading.id,
                                 reading.name,
                                 *reading.refusal(),
                                 {}});
                break;
            case definitions::SiteState::ready: {
                const auto compiled = ready.find(reading.id);
                items.push_back({reading.id,
                                 reading.name,
                                 {},
                                 compiled == ready.end() ? std::vector<std::string>{}
                                                         : compiled->second->links});
                break;
            }
        }
    }
    return items;
}

}  // namespace

SiteChooser::SiteChooser(QObject& owner, MainWindow& window, HistoryKeeper& keeper,
                         WorkScheduler& scheduler, const SettingsInForce& settings,
                         SetSite set_site)
    : QObject(&owner),
      window_(window),
      keeper_(keeper),
      scheduler_(scheduler),
      set_site_(std::move(set_site)),
      user_file_(settings.user_file),
      folders_(settings.site_folders),
      site_settings_(settings.site_settings),
      root_source_(settings.root_source),
      site_source_(settings.site.source),
      site_id_(settings.definition ? settings.site.id : std::string()),
      site_(settings.definition ? settings.definition->compiled : nullptr) {
    if (root_source_ != RootSource::placeholder) {
        // Kept as the built-in site reads them; a definition's site ends
        // each with "/" again.
        for (std::string root : as_stored(settings.addresses.search_roots)) {
            while (root.ends_with('/')) root.pop_back();
            given_roots_.push_back(std::move(root));
        }
    }
    connect(&window.keyword_menu(), &KeywordMenu::set_site_chosen, this,
            [this] { open_site_dialog(in_force_note(), {}); });
    window_.show_site_in_use(QString::fromStdString(settings.site_name));
    if (site_ != nullptr && !settings.site_settled) {
        settled_ = false;
        after_first_paint(window_, *this, [this] { settle(); });
    }
}

void SiteChooser::when_settled(std::function<void()> then) {
    if (settled_) {
        then();
        return;
    }
    waiting_.push_back(std::move(then));
}

// The files before the one named after the id may hold the id too, and then
// the first of them is the one in force: a look at each, off the window's
// thread. What cannot be read leaves the site as it is.
void SiteChooser::settle() {
    scheduler_.in_background(
        [folders = folders_, id = site_id_] { return site_choice::find_site(folders, id); },
        [this](
            std::optional<std::variant<std::shared_ptr<const reading::CompiledSite>, std::string>>
                found) {
            if (found) {
                if (auto* site =
                        std::get_if<std::shared_ptr<const reading::CompiledSite>>(&*found)) {
                    if ((*site)->file != site_->file) {
                        site_ = *site;
                        use_site();
                    }
                } else {
                    write_error_line("chenglan: site " + site_id_ +
                                     " cannot be used: " + std::get<std::string>(*found) +
                                     "; the built-in site is searched");
                    site_id_.clear();
                    site_ = nullptr;
                    use_site();
                }
            }
            settled_ = true;
            for (std::function<void()>& then : std::exchange(waiting_, {})) then();
        });
}

bool SiteChooser::site_needed() const {
    return root_source_ == RootSource::placeholder && site_ == nullptr;
}

void SiteChooser::ask_for_site(std::function<void()> then) {
    open_site_dialog(to_qstring(choice_texts().site_needed), std::move(then));
}

QString SiteChooser::in_force_note() const {
    const ChoiceTexts& texts = choice_texts();
    std::vector<std::string> shown;
    for (const std::string& root : given_roots_) shown.push_back(shown_root(root));
    const QString root = QString::fromStdString(addresses::joined_roots(shown));
    QString note;
    switch (root_source_) {
        case RootSource::command_line:
            note = to_qstring(texts.site_from_command_line) + QLatin1Char('\n') + root;
            break;
        case RootSource::environment:
            note = to_qstring(texts.site_from_environment) + QLatin1Char('\n') + root;
            break;
        case RootSource::placeholder:
        case RootSource::settings_file:
            break;
    }
    if (site_source_ == SiteSource::command_line) {
        if (!note.isEmpty()) note += QLatin1Char('\n');
        note +=
            ui_text("命令行的 --site 指定的网站优先，这里的选择在下次不带 --site 启动时生效：") +
            QString::fromStdString(site_id_);
    }
    return note;
}

void SiteChooser::open_site_dialog(const QString& why, std::function<void()> then) {
    auto* dialog = new SiteDialog(
        &window_, why, site_id_, given_roots_,
        [this](const std::string& site, const std::string& roots, SiteDialog::Answered answered) {
            save(site, roots, std::move(answered));
        });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (then) connect(dialog, &QDialog::accepted, this, std::move(then));
    // Modal to the window, without a loop of its own: the window's thread
    // goes on handling events, and `then` follows the OK.
    dialog->open();
    read_catalog(dialog);
}

// A folder of hundreds of definitions takes most of a second to read and
// compile: a thread of its own does it, and the list fills in when it is
// back on the window's thread, if the dialog is still open.
void SiteChooser::read_catalog(SiteDialog* dialog) {
    scheduler_.in_background(
        [folders = folders_] { return reading::read_compiled_catalog(folders); },
        [this,
         dialog = QPointer<SiteDialog>(dialog)](std::optional<reading::CompiledCatalog> read) {
            if (!read) {
                if (dialog) dialog->set_sites({});
                return;
            }
            for (const std::string& refusal : read->catalog.folder_refusals) {
                if (named_.insert(refusal).second) write_error_line("chenglan: " + refusal);
            }
            for (const definitions::CatalogEntry& entry : read->catalog.entries) {
                const std::string* refusal = entry.reading.refusal();
                if (refusal == nullptr || !entry.hidden_by.empty()) continue;
                if (named_.insert(*refusal).second) write_error_line("chenglan: " + *refusal);
            }
            ready_.clear();
            for (reading::CompiledSite& site : read->sites) {
                std::string id = site.id;
                ready_.emplace(std::move(id),
                               std::make_shared<const reading::CompiledSite>(std::move(site)));
            }
            if (dialog) dialog->set_sites(listed(read->catalog, ready_));
        });
}

void SiteChooser::save(const std::string& site, const std::string& roots,
                       std::function<void(const QString& problem)> answered) {
    if (user_file_.empty()) {
        write_error_line("chenglan: there is no settings folder to write the search site to");
        answered(to_qstring(choice_texts().settings_no_folder));
        return;
    }
    std::vector<settings_file::Change> changes;
    changes.push_back(
        {settings_file::site_key, site.empty() ? std::nullopt : std::optional<std::string>(site)});
    changes.push_back({addresses::search_root_key,
                       roots.empty() ? std::nullopt : std::optional<std::string>(roots)});
    // The keeper has named a problem, or a warning, on standard error; a
    // file written whose folder was not flushed holds the new site, so it is
    // in force.
    keeper_.change_settings(
        user_file_, std::move(changes),
        [this, site, roots, answered = std::move(answered)](const settings_file::Written& written) {
            if (!written.problem.empty()) {
                answered(not_saved(written, user_file_));
                return;
            }
            put_in_force(site, roots);
            answered({});
        });
}

void SiteChooser::put_in_force(const std::string& site, const std::string& roots) {
    // What the command line or the environment gives still wins.
    const bool roots_taken =
        root_source_ == RootSource::placeholder || root_source_ == RootSource::settings_file;
    const auto ready = ready_.find(site);
    // The same site comes again newly read, as its file now says.
    const bool site_taken = site_source_ != SiteSource::command_line &&
                            (site != site_id_ || (ready != ready_.end() && ready->second != site_));
    if (!roots_taken && !site_taken) return;
    if (roots_taken) {
        root_source_ = roots.empty() ? RootSource::placeholder : RootSource::settings_file;
        given_roots_.clear();
        if (!roots.empty()) {
            const addresses::AddressesInUse in_use =
                addresses::choose_addresses({{.origin = addresses::Origin::settings_file,
                                              .file = user_file_,
                                              .search_roots = addresses::split_roots(roots),
                                              .notice_page = {}}});
            given_roots_ = as_stored(in_use.search_roots);
        }
    }
    if (site_taken) {
        // The site in force stays itself when the catalog has not come.
        if (ready != ready_.end()) {
            site_ = ready->second;
        } else if (site != site_id_) {
            site_ = nullptr;
        }
        site_id_ = site;
        site_source_ = site.empty() ? SiteSource::none : SiteSource::settings_file;
    }
    use_site();
}

void SiteChooser::use_site() {
    std::vector<Text> given;
    for (const std::string& root : given_roots_) given.emplace_back(root);
    SearchSite search_site;
    QString name;
    if (site_ != nullptr) {
        const auto values = site_settings_.find(site_id_);
        site_choice::ChosenSite chosen = site_choice::chosen_site(
            site_, values == site_settings_.end() ? reading::SettingValues{} : values->second,
            given);
        for (const std::string& line : chosen.told) {
            if (named_.insert(line).second) write_error_line(line);
        }
        search_site = std::move(chosen.site);
        name = QString::fromStdString(chosen.name);
    } else {
        search_site.roots = given.empty() ? std::vector<Text>{Text(addresses::search_root)} : given;
    }
    window_.show_site_in_use(name);
    if (set_site_) set_site_(std::move(search_site));
}
