// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

// The search site's addresses, one a line, each checked by the program's
// address rule as it is typed: the first refused line's reason shows under
// them, in the dialog's language, and OK stays off until every line is a
// whole address. OK hands the addresses, blank-separated, to `save`, which
// gives the reason, as the dialog shows it, when they could not be kept; the
// dialog then shows it and stays open.
class SiteDialog final : public QDialog {
    Q_OBJECT

  public:
    using Save = std::function<QString(const std::string& roots)>;

    // `why` (may be empty) says why the dialog is shown or which root wins
    // over what is set here; `roots` fills the box.
    SiteDialog(QWidget* parent, const QString& why, const QString& roots, Save save);
    SiteDialog(const SiteDialog&) = delete;
    SiteDialog& operator=(const SiteDialog&) = delete;

    // The addresses as typed, one a line and blank-separated, blank lines left out.
    [[nodiscard]] std::string roots() const;

  private:
    void check();
    void save();

    QPlainTextEdit* addresses_ = nullptr;
    QLabel* refusal_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    Save save_;
};
