// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/site_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/qt_text.h"
#include "search/addresses.h"
#include "search/texts.h"
#include "web/url_parts.h"

namespace {

QLabel* wrapping_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The stored roots as the box shows them, one a line.
QString shown_lines(const std::vector<std::string>& roots) {
    QStringList lines;
    for (const std::string& root : roots) lines.append(QString::fromStdString(shown_root(root)));
    return lines.join(QLatin1Char('\n'));
}

QString reason_for(const addresses::AddressCheck& check) {
    const ChoiceTexts& texts = choice_texts();
    switch (check.fault) {
        case addresses::AddressFault::none:
            break;
        case addresses::AddressFault::empty:
            return to_qstring(texts.address_empty);
        case addresses::AddressFault::no_scheme: {
            QString reason = to_qstring(texts.address_no_scheme);
            if (!check.meant.empty()) {
                reason += QLatin1Char('\n') + to_qstring(texts.address_meant_before) +
                          QString::fromStdString(check.meant) +
                          to_qstring(texts.address_meant_after);
            }
            return reason;
        }
        case addresses::AddressFault::other_scheme:
            return to_qstring(texts.address_other_scheme);
        case addresses::AddressFault::blank_or_control:
            return to_qstring(texts.address_blank);
        case addresses::AddressFault::no_host:
            return to_qstring(texts.address_no_host);
        case addresses::AddressFault::bad_ipv6_host:
            return to_qstring(texts.address_bad_ipv6_host);
        case addresses::AddressFault::bad_port:
            return to_qstring(texts.address_bad_port);
        case addresses::AddressFault::broken_character:
            return to_qstring(texts.address_broken_character);
        case addresses::AddressFault::bad_international_host:
            return to_qstring(texts.address_bad_international_host);
    }
    return {};
}

}  // namespace

std::string shown_root(const std::string& root) {
    return shown_address(Text(root), AddressCode::utf8).str();
}

SiteDialog::SiteDialog(QWidget* parent, const QString& why, std::string site,
                       std::vector<std::string> roots, Save save)
    : QDialog(parent),
      save_(std::move(save)),
      stored_(std::move(roots)),
      site_in_force_(std::move(site)) {
    const ChoiceTexts& texts = choice_texts();
    setObjectName(QStringLiteral("site_dialog"));
    setWindowTitle(to_qstring(texts.site_dialog_title));
    // The family the window's Chinese texts are in, at the dialog's own size:
    // the default family draws full-width punctuation from another font, out
    // of step with the characters around it.
    QFont chinese = font();
    chinese.setFamilies({QString::fromUtf16(windows_sans_family)});
    setFont(chinese);
    auto* layout = new QVBoxLayout(this);
    if (!why.isEmpty()) {
        QLabel* said = wrapping_label(why, this);
        said->setObjectName(QStringLiteral("site_why"));
        layout->addWidget(said);
    }
    QLabel* list_prompt =
        wrapping_label(ui_text("网站（网站定义放在 chenglan/sites/ 文件夹中）："), this);
    layout->addWidget(list_prompt);
    sites_ = new QListWidget(this);
    sites_->setObjectName(QStringLiteral("site_list"));
    sites_->setAccessibleName(ui_text("网站"));
    list_prompt->setBuddy(sites_);
    auto* built_in = new QListWidgetItem(ui_text("内置网站"), sites_);
    built_in->setData(Qt::UserRole, QString());
    auto* reading = new QListWidgetItem(ui_text("正在读取网站定义…"), sites_);
    reading->setFlags(Qt::NoItemFlags);
    if (site_in_force_.empty()) {
        sites_->setCurrentItem(built_in);
    } else {
        // Until the catalog is read, the site in force stands in the list.
        auto* in_force = new QListWidgetItem(QString::fromStdString(site_in_force_), sites_);
        in_force->setData(Qt::UserRole, QString::fromStdString(site_in_force_));
        sites_->setCurrentItem(in_force);
    }
    layout->addWidget(sites_);
    QLabel* prompt = wrapping_label(to_qstring(texts.site_prompt), this);
    layout->addWidget(prompt);
    addresses_ = new QPlainTextEdit(shown_lines(stored_), this);
    addresses_->setObjectName(QStringLiteral("site_addresses"));
    addresses_->setAccessibleName(to_qstring(texts.site_dialog_title));
    addresses_->setTabChangesFocus(true);
    addresses_->setLineWrapMode(QPlainTextEdit::NoWrap);
    prompt->setBuddy(addresses_);
    // Room for three addresses without a scroll bar.
    addresses_->setFixedHeight(addresses_->fontMetrics().lineSpacing() * 4 +
                               2 * addresses_->frameWidth());
    layout->addWidget(addresses_);
    refusal_ = wrapping_label({}, this);
    refusal_->setObjectName(QStringLiteral("site_refusal"));
    QPalette red = refusal_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    refusal_->setPalette(red);
    layout->addWidget(refusal_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &SiteDialog::save);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(addresses_, &QPlainTextEdit::textChanged, this, &SiteDialog::check);
    connect(sites_, &QListWidget::currentItemChanged, this, &SiteDialog::site_changed);
    // A reason, and most addresses, on one line.
    constexpr int characters_wide = 40;
    setMinimumWidth(fontMetrics().horizontalAdvance(QChar(u'中')) * characters_wide);
    check();
}

std::string SiteDialog::site() const {
    const QListWidgetItem* chosen = sites_->currentItem();
    return chosen == nullptr ? std::string() : chosen->data(Qt::UserRole).toString().toStdString();
}

void SiteDialog::set_sites(const std::vector<SiteItem>& sites) {
    const QSignalBlocker quiet(sites_);
    const std::string chosen = site();
    while (sites_->count() > 1) delete sites_->takeItem(1);
    links_.clear();
    QListWidgetItem* again = chosen.empty() ? sites_->item(0) : nullptr;
    for (const SiteItem& listed : sites) {
        const QString name = QString::fromStdString(listed.name.empty() ? listed.id : listed.name);
        QString text = name + ui_text("（") + QString::fromStdString(listed.id) + ui_text("）");
        if (!listed.refusal.empty()) {
            text += ui_text("：不能使用：") + QString::fromStdString(listed.refusal);
        }
        auto* item = new QListWidgetItem(text, sites_);
        item->setData(Qt::UserRole, QString::fromStdString(listed.id));
        item->setToolTip(text);
        if (!listed.refusal.empty()) {
            item->setFlags(Qt::NoItemFlags);
            continue;
        }
        links_.emplace_back(listed.id, listed.links);
        if (listed.id == chosen) again = item;
    }
    if (sites.empty()) {
        new QListWidgetItem(ui_text("（没有找到网站定义）"), sites_);
        sites_->item(sites_->count() - 1)->setFlags(Qt::NoItemFlags);
    }
    // A site in force that is no longer ready leaves nothing chosen.
    sites_->setCurrentItem(again);
    site_changed();
}

void SiteDialog::site_changed() {
    const std::string chosen = site();
    // The roots stored stand for the site in force only.
    if (chosen != site_in_force_) {
        addresses_->clear();
    } else if (addresses_->toPlainText().isEmpty()) {
        addresses_->setPlainText(shown_lines(stored_));
    }
    QString links;
    for (const auto& [id, site_links] : links_) {
        if (id == chosen && !chosen.empty()) {
            links = QString::fromStdString(addresses::joined_roots(site_links));
        }
    }
    addresses_->setPlaceholderText(links);
    check();
}

std::string SiteDialog::roots() const {
    std::vector<std::string> roots;
    for (const QString& line : addresses_->toPlainText().split(QLatin1Char('\n'))) {
        std::string address = line.trimmed().toStdString();
        if (address.empty()) continue;
        // A line as it was shown keeps the password it hides.
        for (const std::string& stored : stored_) {
            if (shown_root(stored) == address) {
                address = stored;
                break;
            }
        }
        roots.push_back(std::move(address));
    }
    return addresses::joined_roots(roots);
}

void SiteDialog::check() {
    QString refused;
    bool any = false;
    for (const QString& line : addresses_->toPlainText().split(QLatin1Char('\n'))) {
        const std::string address = line.trimmed().toStdString();
        if (address.empty()) continue;
        any = true;
        const addresses::AddressCheck check = addresses::check_address(address);
        if (check.fault != addresses::AddressFault::none) {
            // The address first: with several lines, it says which.
            refused = to_qstring(choice_texts().site_refused) +
                      QString::fromStdString(check.shown) + QLatin1Char('\n') + reason_for(check);
            break;
        }
    }
    refusal_->setText(refused);
    refusal_->setVisible(!refused.isEmpty());
    const QListWidgetItem* chosen = sites_->currentItem();
    const bool site_chosen = chosen != nullptr && (chosen->flags() & Qt::ItemIsEnabled) != 0;
    // A definition's site has addresses of its own; the built-in one none.
    const bool addressed = any || !site().empty();
    buttons_->button(QDialogButtonBox::Ok)
        ->setEnabled(site_chosen && addressed && refused.isEmpty());
}

void SiteDialog::save() {
    if (saving_ || !buttons_->button(QDialogButtonBox::Ok)->isEnabled()) return;
    if (!save_) {
        accept();
        return;
    }
    saving_ = true;
    setEnabled(false);
    // The answer may come after the dialog has gone with the window.
    save_(site(), roots(), [dialog = QPointer<SiteDialog>(this)](const QString& problem) {
        if (dialog) dialog->answer(problem);
    });
}

void SiteDialog::answer(const QString& problem) {
    saving_ = false;
    setEnabled(true);
    if (problem.isEmpty()) {
        accept();
        return;
    }
    refusal_->setText(to_qstring(choice_texts().site_not_saved) + problem);
    refusal_->setVisible(true);
}

void SiteDialog::reject() {
    if (!saving_) QDialog::reject();
}
