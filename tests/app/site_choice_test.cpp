// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Choosing a site definition: by --site at start-up and from the site
// dialog, in the real window, over definitions and a settings file in a
// folder of the test's own.

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/event_handlers.h"
#include "app/qt_text.h"
#include "app/settings_files.h"
#include "app/site_dialog.h"
#include "app/site_start.h"
#include "search/entry_points.h"
#include "search/settings_file.h"
#include "search/whole_file.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string contents_of(const std::string& path) {
    return whole_file::read(path, settings_file::size_limit).bytes;
}

std::string definition(const std::string& id, const std::string& extra = "") {
    return "id: " + id + "\nname: Site " + id + "\nlinks: [https://" + id +
           ".example/]\nlegacylinks: [http://old-" + id +
           ".example/]\n"
           "settings: [{name: sort, type: text, default: date}]\n"
           "search: {paths: [{path: \"s/{{ .Keywords }}/{{ .Config.sort }}\"}], "
           "rows: {selector: tr}, fields: {title: {selector: a}, "
           "magnet: {selector: a, attribute: href}}}\n" +
           extra;
}

class SiteChoiceTest : public WindowFixture {
  protected:
    SiteChoiceTest() {
        std::string name = (fs::temp_directory_path() / "chenglan-site-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) folder = name;
        sites = folder + "/data/chenglan/sites";
        fs::create_directories(sites);
        settings.user_file = folder + "/config/chenglan/chenglan.conf";
        settings.history_folder = folder + "/state/chenglan";
        settings.addresses.search_roots = {Text(addresses::search_root)};
        settings.site_folders = {sites};
    }
    ~SiteChoiceTest() override {
        handlers.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(sites + "/" + name) << contents;
    }

    void start() {
        Workflows workflows;
        workflows.search = [this](const Text& keyword) { searched.push_back(keyword); };
        workflows.set_search_site = [this](SearchSite site) {
            sites_set.push_back(std::move(site));
        };
        handlers = std::make_unique<EventHandlers>(window, operations.parts(), state,
                                                   std::move(workflows));
        handlers->use_choices(settings);
        window.show_centred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    SiteDialog* open_dialog() {
        QLineEdit* box = find<QLineEdit>(u"编辑框1");
        const QPoint centre = box->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre, box->mapToGlobal(centre));
        QApplication::sendEvent(box, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return nullptr;
        menu->findChild<QAction*>(QStringLiteral("set_site"))->trigger();
        menu->close();
        return window.findChild<SiteDialog*>(QStringLiteral("site_dialog"));
    }

    // The list's rows once the catalog has come: text, and whether choosable.
    static std::vector<std::pair<QString, bool>> rows(QListWidget& list) {
        std::vector<std::pair<QString, bool>> shown;
        for (int row = 0; row < list.count(); ++row) {
            const QListWidgetItem* item = list.item(row);
            shown.emplace_back(item->text(), (item->flags() & Qt::ItemIsEnabled) != 0);
        }
        return shown;
    }

    static QListWidgetItem* row_of(QListWidget& list, const QString& id) {
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->data(Qt::UserRole).toString() == id) return list.item(row);
        }
        return nullptr;
    }

    std::string folder;
    std::string sites;
    SettingsInForce settings;
    std::vector<Text> searched;
    std::vector<SearchSite> sites_set;
    std::unique_ptr<EventHandlers> handlers;
};

// Many files take a while to read: the dialog is open and the window takes
// events meanwhile; the list then shows the ready sites and the refused one
// with its reason, not choosable. OK writes site=ID, and the site with its
// settings is in force, named in the caption; the built-in site chosen again
// takes the line out. Every other line stays byte for byte.
TEST_F(SiteChoiceTest, TheDialogListsTheCatalogAndPutsTheChosenSiteInForce) {
    for (int i = 0; i < 300; ++i)
        write("filler-" + std::to_string(1000 + i) + ".yml",
              definition("filler" + std::to_string(i)));
    write("alpha.yml", definition("alpha"));
    write("refused.yml", definition("locked", "login: {path: in}\n"));
    const std::string hand_written =
        "# mine\r\nupdate-check=off\r\n[site:alpha]\r\nsort = size\r\n[Other]\r\nkey=1\r\n";
    fs::create_directories(fs::path(settings.user_file).parent_path());
    std::ofstream(settings.user_file, std::ios::binary) << hand_written;
    settings.site_settings = {{"alpha", {{"sort", "size"}}}};
    start();
    const QString caption = window.windowTitle();

    testing::internal::CaptureStderr();
    SiteDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("site_list"));
    ASSERT_EQ(list->count(), 2) << "the built-in site and a note that the catalog is read";
    EXPECT_FALSE(list->item(1)->flags() & Qt::ItemIsEnabled);
    ASSERT_TRUE(process_events_until([&] { return list->count() > 2; }));
    const auto shown = rows(*list);
    EXPECT_EQ(shown.size(), 303U);
    EXPECT_EQ(shown.front(), std::make_pair(ui_text("内置网站"), true));
    EXPECT_TRUE(list->item(0)->isSelected()) << "the site in force";
    QListWidgetItem* refused = row_of(*list, QStringLiteral("locked"));
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(refused->text().contains(QString::fromStdString(sites + "/refused.yml:")))
        << refused->text().toStdString();
    EXPECT_TRUE(refused->text().contains(QStringLiteral("login"))) << refused->text().toStdString();

    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    list->setCurrentItem(row_of(*list, QStringLiteral("alpha")));
    EXPECT_TRUE(ok->isEnabled()) << "its own links serve without a root";
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>()->placeholderText(),
              QStringLiteral("https://alpha.example/"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(process_events_until([&] { return !sites_set.empty(); }));
    EXPECT_EQ(contents_of(settings.user_file),
              "# mine\r\nupdate-check=off\r\nsite=alpha\r\n[site:alpha]\r\nsort = size\r\n"
              "[Other]\r\nkey=1\r\n");
    const SearchSite& chosen = sites_set.back();
    ASSERT_TRUE(chosen.definition.has_value());
    EXPECT_EQ(chosen.definition->compiled->id, "alpha");
    EXPECT_EQ(chosen.definition->settings, (reading::SettingValues{{"sort", "size"}}));
    EXPECT_EQ(chosen.roots, std::vector<Text>{Text("https://alpha.example/")});
    EXPECT_EQ(window.windowTitle(), caption + ui_text("　搜索网站：Site alpha"));
    searched.clear();
    QTest::mouseClick(find<QPushButton>(u"按钮1"), Qt::LeftButton);
    EXPECT_EQ(searched.size(), 1U) << "a definition's site needs no root to search";

    // Back to the built-in site, with a root of its own.
    dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    list = dialog->findChild<QListWidget*>(QStringLiteral("site_list"));
    ASSERT_TRUE(process_events_until([&] { return list->count() > 3; }));
    EXPECT_TRUE(row_of(*list, QStringLiteral("alpha"))->isSelected());
    list->setCurrentItem(list->item(0));
    ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled()) << "the built-in site needs a root";
    dialog->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("http://own.example"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(process_events_until([&] { return sites_set.size() == 2; }));
    EXPECT_EQ(contents_of(settings.user_file),
              "# mine\r\nupdate-check=off\r\nsearch-root=http://own.example\r\n[site:alpha]\r\n"
              "sort = size\r\n[Other]\r\nkey=1\r\n");
    EXPECT_FALSE(sites_set.back().definition.has_value());
    EXPECT_EQ(sites_set.back().roots, std::vector<Text>{Text("http://own.example")});
    EXPECT_EQ(window.windowTitle(), caption);

    // The catalog was read twice; the refused file is named once.
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string named = "chenglan: " + sites + "/refused.yml:";
    const std::size_t first = errors.find(named);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(named, first + 1), std::string::npos) << errors;
    EXPECT_NE(errors.find("login", first), std::string::npos) << errors;
}

// --site finds the person's own file, which hides the system's, compiles it
// with its settings, and a root the person gives stands for its links: an
// old address among them goes to the first link. The window names it, and
// the first search asks for no site.
TEST_F(SiteChoiceTest, ASiteChosenAtStartIsInForceAndAMissingOneIsRefused) {
    const std::string system = folder + "/system/chenglan/sites";
    fs::create_directories(system);
    std::ofstream(system + "/beta.yml") << definition("beta");
    std::ofstream(sites + "/mine.yml") << "id: beta\nname: Mine\nlinks: [https://mine.example/]\n"
                                          "legacylinks: [http://old.example/]\n"
                                          "search: {paths: [{path: s}], rows: {selector: tr}, "
                                          "fields: {title: {}, magnet: {}}}\n";
    settings.site_folders = {sites, system};
    settings.site = {.id = "beta", .source = SiteSource::command_line, .file = {}};
    settings.site_settings = {{"beta", {{"sort", "seeders"}}}};
    settings.root_source = RootSource::environment;
    settings.addresses.search_roots = {Text("http://old.example"), Text("http://mirror.example")};
    const SiteOption option = read_site_option("beta", settings.site_folders);
    ASSERT_EQ(option.exit_code, std::nullopt);
    put_site_in_force(settings, option);
    ASSERT_TRUE(settings.definition.has_value());
    EXPECT_EQ(settings.definition->compiled->file, sites + "/mine.yml");
    EXPECT_EQ(settings.definition->settings, (reading::SettingValues{{"sort", "seeders"}}));
    EXPECT_EQ(settings.addresses.search_roots,
              (std::vector<Text>{Text("https://mine.example/"), Text("http://mirror.example/")}));
    start();
    EXPECT_TRUE(window.windowTitle().endsWith(ui_text("　搜索网站：Mine")))
        << window.windowTitle().toStdString();
    QTest::mouseClick(find<QPushButton>(u"按钮1"), Qt::LeftButton);
    EXPECT_EQ(searched.size(), 1U);
    EXPECT_EQ(window.findChild<SiteDialog*>(), nullptr);

    // A site that is not there: a mistake of the command line; from a
    // settings file, the built-in site goes on.
    SettingsInForce missing;
    missing.site_folders = {sites};
    missing.addresses.search_roots = {Text(addresses::search_root)};
    EXPECT_EQ(read_site_option("gone", missing.site_folders).exit_code, 2);
    missing.site = {.id = "gone", .source = SiteSource::settings_file, .file = "f.conf"};
    put_site_in_force(missing, {});
    EXPECT_FALSE(missing.definition.has_value());
    EXPECT_TRUE(missing.site.id.empty());
    EXPECT_EQ(missing.addresses.search_roots, std::vector<Text>{Text(addresses::search_root)});
}

// Start-up takes the file named after the id at its word; once the window
// is shown every file is looked at, and another file of the id that comes
// first is put in force in its place. A search waits for that look.
TEST_F(SiteChoiceTest, AFileNamedAfterTheIdIsConfirmedByALookAtEveryFile) {
    write("a-first.yml",
          "id: gamma\nname: First\nlinks: [https://first.example/]\n"
          "search: {paths: [{path: s}], rows: {selector: tr}, "
          "fields: {title: {}, magnet: {}}}\n");
    write("gamma.yml", definition("gamma"));
    settings.site = {.id = "gamma", .source = SiteSource::settings_file, .file = "f.conf"};
    put_site_in_force(settings, {});
    ASSERT_TRUE(settings.definition.has_value());
    EXPECT_EQ(settings.definition->compiled->file, sites + "/gamma.yml");
    EXPECT_FALSE(settings.site_settled);
    start();
    QTest::mouseClick(find<QPushButton>(u"按钮1"), Qt::LeftButton);
    ASSERT_TRUE(process_events_until([&] { return !searched.empty(); }));
    ASSERT_EQ(sites_set.size(), 1U) << "put right before the search";
    EXPECT_EQ(sites_set.front().definition->compiled->file, sites + "/a-first.yml");
    EXPECT_EQ(sites_set.front().roots, std::vector<Text>{Text("https://first.example/")});
    EXPECT_TRUE(window.windowTitle().endsWith(ui_text("　搜索网站：First")));

    // Where the named file is the one in force, nothing changes.
    fs::remove(sites + "/a-first.yml");
    sites_set.clear();
    SettingsInForce again = settings;
    again.definition.reset();
    again.addresses.search_roots = {Text(addresses::search_root)};
    put_site_in_force(again, {});
    settings = again;
    searched.clear();
    start();
    QTest::mouseClick(find<QPushButton>(u"按钮1"), Qt::LeftButton);
    ASSERT_TRUE(process_events_until([&] { return !searched.empty(); }));
    EXPECT_TRUE(sites_set.empty());
}

}  // namespace
