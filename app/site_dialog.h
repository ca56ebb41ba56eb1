// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

// A site definition as the dialog lists it.
struct SiteItem {
    std::string id;
    std::string name;
    // Why the program cannot search it ("FILE:LINE: reason"); empty for a
    // site that is ready.
    std::string refusal;
    // Its own addresses, read when no root is given.
    std::vector<std::string> links;
};

// The search site: the built-in one or a site definition, chosen from a
// list that fills in once the catalog has been read (set_sites), the ready
// sites choosable and the refused ones shown with why, not choosable; and
// its addresses, one a line, each checked by the program's
// address rule as it is typed: the first refused line's reason shows under
// them, in the dialog's language, and OK stays off until every line is a
// whole address; a definition's site may go without, its own links then
// read. A password is never shown: the roots in force come masked
// (web/url_parts.h, shown_address), and a line left as it came stands for
// its root as stored. OK hands the site's id (empty for the built-in one) and the
// addresses, blank-separated, to `save`,
// and the dialog stays open and disabled, the window's thread going on,
// until the answer comes back: then it closes, or shows why they could not
// be kept and takes input again.
class SiteDialog final : public QDialog {
    Q_OBJECT

  public:
    // Called on the window's thread with an empty reason once the roots are
    // kept, else with why not, as the dialog shows it.
    using Answered = std::function<void(const QString& problem)>;
    // Keeps the roots; `answered` may be called before it returns or later.
    using Save =
        std::function<void(const std::string& site, const std::string& roots, Answered answered)>;

    // `why` (may be empty) says why the dialog is shown or which root wins
    // over what is set here; `site` is the id in force (empty: built-in),
    // chosen in the list, and `roots`, as stored, fill the box while it is.
    SiteDialog(QWidget* parent, const QString& why, std::string site,
               std::vector<std::string> roots, Save save);
    SiteDialog(const SiteDialog&) = delete;
    SiteDialog& operator=(const SiteDialog&) = delete;

    // The addresses, blank-separated, blank lines left out: each as typed,
    // or the stored root of a line left as it was shown.
    [[nodiscard]] std::string roots() const;
    // The id of the site chosen in the list; empty for the built-in one.
    [[nodiscard]] std::string site() const;

    // The definitions found, in the catalog's order, after the built-in
    // site; the one in force is chosen again when it is among them.
    void set_sites(const std::vector<SiteItem>& sites);

    // Cancel, Esc and the close button: not while the roots are being kept,
    // whose answer the dialog waits for.
    void reject() override;

  private:
    void check();
    void site_changed();
    void save();
    void answer(const QString& problem);

    QListWidget* sites_ = nullptr;
    QPlainTextEdit* addresses_ = nullptr;
    QLabel* refusal_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    Save save_;
    std::vector<std::string> stored_;
    std::string site_in_force_;
    // Each listed site's links, by id, for the box's placeholder.
    std::vector<std::pair<std::string, std::vector<std::string>>> links_;
    bool saving_ = false;
};

// `root` as the dialog and its notes show it: its password masked.
[[nodiscard]] std::string shown_root(const std::string& root);
