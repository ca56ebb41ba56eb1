// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/site_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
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

SiteDialog::SiteDialog(QWidget* parent, const QString& why, std::vector<std::string> roots,
                       Save save)
    : QDialog(parent), save_(std::move(save)), stored_(std::move(roots)) {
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
    // A reason, and most addresses, on one line.
    constexpr int characters_wide = 40;
    setMinimumWidth(fontMetrics().horizontalAdvance(QChar(u'中')) * characters_wide);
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
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(any && refused.isEmpty());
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
    save_(roots(), [dialog = QPointer<SiteDialog>(this)](const QString& problem) {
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
