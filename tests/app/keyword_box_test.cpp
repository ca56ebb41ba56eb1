// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyword box's menu, the site dialog and the kept keywords, in the real
// window over files in a folder of the test's own.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/event_handlers.h"
#include "app/qt_text.h"
#include "app/result_model.h"
#include "app/settings_files.h"
#include "app/site_dialog.h"
#include "search/entry_points.h"
#include "search/files_lock.h"
#include "search/settings_file.h"
#include "search/texts.h"
#include "search/whole_file.h"
#include "test_site.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string contents_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class KeywordBoxTest : public WindowFixture {
  protected:
    KeywordBoxTest() {
        std::string name = (fs::temp_directory_path() / "chenglan-box-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) folder = name;
        settings.user_file = folder + "/config/chenglan/chenglan.conf";
        settings.history_folder = folder + "/state/chenglan";
        settings.addresses.search_roots = {Text(addresses::search_root)};
    }
    // The handlers go first: ending them waits for the history's last writes,
    // which would otherwise race the removal of their folder.
    ~KeywordBoxTest() override {
        handlers.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The window with handlers whose search is recorded, as a restart makes it.
    void start(Workflows workflows = {}) {
        if (!workflows.search) {
            workflows.search = [this](const Text& keyword) { searched.push_back(keyword); };
        }
        workflows.set_search_site = [this, set = workflows.set_search_site](SearchSite site) {
            roots_set.push_back(site.roots);
            if (set) set(std::move(site));
        };
        handlers.reset();
        handlers = std::make_unique<EventHandlers>(window, operations.parts(), state,
                                                   std::move(workflows));
        handlers->use_choices(settings);
        QTest::qWait(0);
        if (!window.isVisible()) {
            window.show_centred();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
    }

    QLineEdit& box() const { return *find<QLineEdit>(u"编辑框1"); }

    // Opens the box's menu: by a right-click without `key`; for the Menu key
    // the window system sends the box a context menu request from the
    // keyboard; other keys go through the window system's way in.
    QMenu* open_menu(Qt::Key key = Qt::Key_unknown, Qt::KeyboardModifiers modifiers = {}) {
        box().setFocus();
        if (key == Qt::Key_unknown || key == Qt::Key_Menu) {
            const QPoint centre = box().rect().center();
            QContextMenuEvent request(
                key == Qt::Key_Menu ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                centre, box().mapToGlobal(centre));
            QApplication::sendEvent(&box(), &request);
        } else {
            QTest::keyClick(window.windowHandle(), key, modifiers);
        }
        QTest::qWait(0);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void choose(const char* item) {
        QMenu* menu = open_menu();
        ASSERT_NE(menu, nullptr);
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        menu->close();
        QTest::qWait(0);
    }

    void search_for(const QString& keyword) {
        box().setText(keyword);
        QTest::mouseClick(find<QPushButton>(u"按钮1"), Qt::LeftButton);
        // The drop-down takes the kept keywords from the event loop.
        QTest::qWait(0);
    }

    // Waits until the drop-down holds `keywords`, which the history's own
    // thread hands back to the window's.
    [[nodiscard]] bool offers(const QStringList& keywords) {
        return process_events_until([&] {
            const QCompleter* completer = box().completer();
            const auto* model = completer != nullptr
                                    ? qobject_cast<QStringListModel*>(completer->model())
                                    : nullptr;
            return model != nullptr && model->stringList() == keywords;
        });
    }

    SiteDialog* dialog() const {
        return window.findChild<SiteDialog*>(QStringLiteral("site_dialog"));
    }

    // The keywords the drop-down shows after Alt+Down, top first.
    QStringList offered() {
        // A popup hidden before may have kept the activation offscreen.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box().setFocus();
        QTest::keyClick(&box(), Qt::Key_Down, Qt::AltModifier);
        QStringList shown;
        QCompleter* completer = box().completer();
        if (completer == nullptr || !completer->popup()->isVisible()) return shown;
        const QAbstractItemModel* model = completer->completionModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            shown.append(model->index(row, 0).data().toString());
        }
        completer->popup()->hide();
        return shown;
    }

    [[nodiscard]] std::string history_file() const { return settings.history_folder + "/history"; }

    std::string folder;
    SettingsInForce settings;
    std::vector<Text> searched;
    std::vector<std::vector<Text>> roots_set;
    std::unique_ptr<EventHandlers> handlers;
};

TEST_F(KeywordBoxTest, TheMenuOpensByMouseMenuKeyAndShiftF10WithTheBoxsOwnItems) {
    start();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_unknown, Qt::KeyboardModifiers{}},
          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
          std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        QMenu* menu = open_menu(key, modifiers);
        ASSERT_NE(menu, nullptr) << key;
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) items.append(action->text());
        }
        EXPECT_GE(items.size(), 6) << "the box's own editing items go first";
        EXPECT_EQ(items.mid(items.size() - 3),
                  (QStringList{ui_text("设置搜索网站…"), ui_text("记住搜索记录"),
                               ui_text("清除搜索记录")}));
        auto* remember = menu->findChild<QAction*>(QStringLiteral("remember"));
        EXPECT_TRUE(remember->isCheckable());
        EXPECT_FALSE(remember->isChecked()) << "off until chosen";
        EXPECT_TRUE(remember->isEnabled());
        menu->close();
    }
}

TEST_F(KeywordBoxTest, ASystemsHistoryOffShowsTheItemCannotBeTurnedOn) {
    settings.history = {.on = false, .kept_off = true};
    start();
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr);
    auto* remember = menu->findChild<QAction*>(QStringLiteral("remember"));
    EXPECT_FALSE(remember->isEnabled());
    EXPECT_FALSE(remember->isChecked());
    EXPECT_TRUE(remember->text().startsWith(ui_text("记住搜索记录")))
        << remember->text().toStdString();
    EXPECT_NE(remember->text(), ui_text("记住搜索记录")) << "says why";
    menu->close();
    search_for(ui_text("功夫"));
    EXPECT_FALSE(fs::exists(settings.history_folder));
}

// The placeholder reaches no site: the first search asks for one, and the
// site set serves that search and is written into the hand-written file,
// changing no other byte.
TEST_F(KeywordBoxTest, AFirstSearchWithThePlaceholderAsksForASiteThatThenServesIt) {
    test_site::TestSite site(
        [](const test_site::Request&) { return test_site::page("<ul></ul>"); });
    site.start();
    const std::string hand_written =
        "# mine\r\n\r\n[General]\r\nsearch-root=http://search.chenglan.example\r\n"
        "update-check=off\r\n[Other]\r\nkey=1\r\n";
    fs::create_directories(fs::path(settings.user_file).parent_path());
    std::ofstream(settings.user_file, std::ios::binary) << hand_written;
    Workflows real = make_workflows(
        operations.parts(), state,
        {.search_roots = {Text(addresses::search_root)}, .notice_page = Text(site.url("/notice"))});
    Workflows workflows{.check_update = {},
                        .search = real.search,
                        .page = {},
                        .resolve_magnet = {},
                        .set_search_site = real.set_search_site};
    workflows.close = real.close;
    start(workflows);

    search_for(ui_text("功夫"));
    SiteDialog* asked = dialog();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->isVisible());
    EXPECT_EQ(asked->findChild<QLabel*>(QStringLiteral("site_why"))->text(),
              ui_text("还没有设置搜索网站，请先设置，搜索随后开始。"));
    auto* addresses = asked->findChild<QPlainTextEdit*>(QStringLiteral("site_addresses"));
    auto* refusal = asked->findChild<QLabel*>(QStringLiteral("site_refusal"));
    QPushButton* ok = asked->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled()) << "nothing typed yet";
    addresses->setFocus();
    QTest::keyClicks(addresses, "ftp://x");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(),
              ui_text("地址不可用：\"ftp://x\"\n只能使用 http:// 或 https:// 开头的网址。"));
    addresses->clear();
    QTest::keyClicks(addresses, QString::fromStdString(site.url("")));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(refusal->isVisible());
    EXPECT_TRUE(site.requests().empty()) << "no search before the OK";
    QTest::mouseClick(ok, Qt::LeftButton);

    ASSERT_TRUE(process_events_until([&] { return !site.requests().empty(); }));
    EXPECT_EQ(site.requests().front().target, "/s/%E5%8A%9F%E5%A4%AB/1/");
    EXPECT_EQ(contents_of(settings.user_file),
              "# mine\r\n\r\n[General]\r\nsearch-root=" + site.url("") +
                  "\r\nupdate-check=off\r\n[Other]\r\nkey=1\r\n");
    // The next start reads it back.
    EXPECT_EQ(
        settings_file::read(settings.user_file, contents_of(settings.user_file)).given.search_roots,
        std::vector<std::string>{site.url("")});
    // The next search goes there without asking.
    site.clear_requests();
    search_for(QStringLiteral("next"));
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(process_events_until([&] { return !site.requests().empty(); }));
    EXPECT_EQ(site.requests().front().target, "/s/%6E%65%78%74/1/");
    real.close();
}

TEST_F(KeywordBoxTest, ARootFromTheCommandLineStillWinsAndTheDialogSaysSo) {
    settings.root_source = RootSource::command_line;
    settings.addresses.search_roots = {Text("http://u:secret@given.example")};
    start();
    choose("set_site");
    SiteDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    const QString why = shown->findChild<QLabel*>(QStringLiteral("site_why"))->text();
    EXPECT_TRUE(why.contains(QStringLiteral("--search-root"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("http://u:****@given.example"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("secret"))) << why.toStdString();
    auto* addresses = shown->findChild<QPlainTextEdit*>(QStringLiteral("site_addresses"));
    addresses->setPlainText(QStringLiteral("http://a.example\n\nhttp://b.example:8080"));
    QPushButton* ok = shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(process_events_until([&] { return dialog() == nullptr; }));
    EXPECT_EQ(contents_of(settings.user_file),
              "search-root=http://a.example http://b.example:8080\n");
    EXPECT_TRUE(roots_set.empty()) << "the command line's root stays in force";
    search_for(QStringLiteral("k"));
    EXPECT_EQ(searched.size(), 1U);
}

TEST_F(KeywordBoxTest, AFileThatCannotBeWrittenIsNamedInTheDialogWhichStaysOpen) {
    fs::create_directories(settings.user_file);  // a folder where the file goes
    start();
    choose("set_site");
    SiteDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    shown->findChild<QPlainTextEdit*>(QStringLiteral("site_addresses"))
        ->setPlainText(QStringLiteral("http://a.example"));
    testing::internal::CaptureStderr();
    QTest::mouseClick(shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    auto* refusal = shown->findChild<QLabel*>(QStringLiteral("site_refusal"));
    const bool answered = process_events_until([&] { return refusal->isVisible(); });
    // Qt's offscreen platform writes its own lines there too.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("chenglan: " + settings.user_file +
                                                          " cannot be written: it is not a file\n"),
              std::string::npos);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isEnabled()) << "it takes input again";
    EXPECT_EQ(refusal->text(),
              ui_text("未能保存：设置文件的位置上是别的东西，不是文件。\n设置文件：") +
                  QString::fromStdString(settings.user_file));
    EXPECT_TRUE(roots_set.empty());
    shown->reject();
}

// The dialog gives each refusal's reason in its own language, naming the
// line refused; the English words stay on the command line's side.
TEST_F(KeywordBoxTest, TheDialogSaysWhyAnAddressIsRefusedInChinese) {
    start();
    choose("set_site");
    SiteDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    auto* addresses = shown->findChild<QPlainTextEdit*>(QStringLiteral("site_addresses"));
    auto* refusal = shown->findChild<QLabel*>(QStringLiteral("site_refusal"));
    QPushButton* ok = shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    const ChoiceTexts& texts = choice_texts();
    struct Case {
        const char* typed;
        // The address as the refusal names it, then the reason.
        const char* named;
        QString reason;
    };
    const Case cases[] = {
        {"search.example:8080", "search.example:8080",
         to_qstring(texts.address_no_scheme) +
             ui_text("\n是不是要写 http://search.example:8080 ？")},
        {"http:/search.example", "http:/search.example", to_qstring(texts.address_no_scheme)},
        {"ftp://search.example", "ftp://search.example", to_qstring(texts.address_other_scheme)},
        {"http://", "http://", to_qstring(texts.address_no_host)},
        {"http://search.example:0", "http://search.example:0", to_qstring(texts.address_bad_port)},
        {"http://search.example:", "http://search.example:", to_qstring(texts.address_bad_port)},
        {"http://search .example", "http://search .example", to_qstring(texts.address_blank)},
        {"http://[::1", "http://[::1", to_qstring(texts.address_bad_ipv6_host)},
        {"http://[fe80::1%25eth0]/", "http://[fe80::1%25eth0]/",
         to_qstring(texts.address_bad_ipv6_host)},
        {"http://a／b.example/", "http://a／b.example/",
         to_qstring(texts.address_bad_international_host)},
        // The second line is the one refused; a password is not shown.
        {"http://good.example\nhttp://u:secret@bad.example:99999",
         "http://u:****@bad.example:99999", to_qstring(texts.address_bad_port)},
    };
    for (const Case& c : cases) {
        addresses->setPlainText(ui_text(c.typed));
        EXPECT_FALSE(ok->isEnabled()) << c.typed;
        EXPECT_TRUE(refusal->isVisible()) << c.typed;
        EXPECT_EQ(refusal->text(),
                  ui_text("地址不可用：\"") + ui_text(c.named) + QStringLiteral("\"\n") + c.reason)
            << c.typed;
        EXPECT_FALSE(c.reason.isEmpty());
        // Wide enough for each reason on a line of its own.
        for (const QString& line : c.reason.split(QLatin1Char('\n'))) {
            EXPECT_LE(refusal->fontMetrics().horizontalAdvance(line), refusal->width())
                << line.toStdString();
        }
    }
    shown->reject();
}

// The roots in force come with their passwords masked; a masked line left as
// it came stands for its root as stored, wherever it now stands, and a
// password typed anew is written as typed.
TEST_F(KeywordBoxTest, APasswordIsShownMaskedAndKeptWhileItsLineIsLeftAsShown) {
    settings.root_source = RootSource::settings_file;
    settings.addresses.search_roots = {Text("http://u:secret@a.example"), Text("http://b.example")};
    start();
    struct Case {
        const char* name;
        // What the box shows, then what is typed in its place (none: left
        // as it is), then the roots written.
        QString shown;
        std::optional<QString> typed;
        std::string written;
    };
    const Case cases[] = {
        {"left as shown", QStringLiteral("http://u:****@a.example\nhttp://b.example"), std::nullopt,
         "http://u:secret@a.example http://b.example"},
        {"moved under a new line", QStringLiteral("http://u:****@a.example\nhttp://b.example"),
         QStringLiteral("http://c.example\nhttp://u:****@a.example"),
         "http://c.example http://u:secret@a.example"},
        {"a new password typed", QStringLiteral("http://c.example\nhttp://u:****@a.example"),
         QStringLiteral("http://u:new@a.example"), "http://u:new@a.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose("set_site");
        SiteDialog* shown = dialog();
        ASSERT_NE(shown, nullptr);
        auto* addresses = shown->findChild<QPlainTextEdit*>(QStringLiteral("site_addresses"));
        EXPECT_EQ(addresses->toPlainText(), c.shown);
        if (c.typed) addresses->setPlainText(*c.typed);
        QPushButton* ok = shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_TRUE(process_events_until([&] { return dialog() == nullptr; }));
        EXPECT_EQ(contents_of(settings.user_file), "search-root=" + c.written + "\n");
        std::vector<Text> in_force;
        for (const std::string& root : addresses::split_roots(c.written))
            in_force.emplace_back(root);
        ASSERT_FALSE(roots_set.empty());
        EXPECT_EQ(roots_set.back(), in_force);
    }
}

// Another window holds the lock on the person's files: the OK returns at once
// and the dialog waits for its answer open and disabled, not to be dismissed,
// while the window's thread goes on; the answer, once the lock is let go,
// closes it and puts the site in force.
TEST_F(KeywordBoxTest, TheDialogWaitsForItsAnswerOpenAndDisabledWithoutHoldingTheWindow) {
    settings.root_source = RootSource::settings_file;
    start();
    ASSERT_EQ(whole_file::make_folders(settings.history_folder, 0700), 0);
    const int held = ::open((settings.history_folder + "/" + FilesLock::file_name).c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    choose("set_site");
    QPointer<SiteDialog> shown = dialog();
    ASSERT_NE(shown, nullptr);
    shown->findChild<QPlainTextEdit*>(QStringLiteral("site_addresses"))
        ->setPlainText(QStringLiteral("http://a.example"));
    QTest::mouseClick(shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isEnabled());
    shown->reject();
    QTest::qWait(50);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown->isVisible()) << "closed before its answer";
    EXPECT_FALSE(fs::exists(settings.user_file));
    EXPECT_TRUE(roots_set.empty());
    ::close(held);
    ASSERT_TRUE(process_events_until([&] { return shown.isNull(); }));
    EXPECT_EQ(contents_of(settings.user_file), "search-root=http://a.example\n");
    EXPECT_EQ(roots_set, std::vector<std::vector<Text>>{{Text("http://a.example")}});
}

// Three searches with the memory on come back after a restart, newest
// first; clearing and turning it off forget them on disk too.
TEST_F(KeywordBoxTest, KeywordsKeptWhileOnComeBackAfterARestartAndAreForgotten) {
    settings.root_source = RootSource::settings_file;
    start();
    search_for(QStringLiteral("before"));
    EXPECT_FALSE(fs::exists(settings.history_folder)) << "written while off";
    EXPECT_TRUE(offered().isEmpty());

    choose("remember");
    EXPECT_TRUE(process_events_until(
        [&] { return settings_file::read("f", contents_of(settings.user_file)).history == true; }));
    for (const QString& keyword :
         {ui_text("功夫2"), QStringLiteral("Ubuntu 24.04"), ui_text("功夫3")}) {
        search_for(keyword);
    }
    search_for(ui_text("功夫2"));
    const QStringList kept = {ui_text("功夫2"), ui_text("功夫3"), QStringLiteral("Ubuntu 24.04")};
    ASSERT_TRUE(offers(kept));
    EXPECT_EQ(offered(), kept);
    search_for(QStringLiteral("last"));

    // A restart, straight after that search, reads the choice from the user's
    // file and the keywords from disk: closing waited for the last one.
    settings.history.on =
        settings_file::read("f", contents_of(settings.user_file)).history.value_or(false);
    start();
    const QStringList all = QStringList{QStringLiteral("last")} + kept;
    ASSERT_TRUE(offers(all));
    EXPECT_EQ(offered(), all);
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("remember"))->isChecked());
    menu->close();

    choose("forget");
    EXPECT_TRUE(offered().isEmpty()) << "forgotten in the window at once";
    EXPECT_TRUE(process_events_until([&] { return !fs::exists(history_file()); }));
    search_for(QStringLiteral("again"));
    EXPECT_TRUE(process_events_until([&] { return fs::exists(history_file()); }));
    choose("remember");  // off
    EXPECT_TRUE(process_events_until([&] { return !fs::exists(history_file()); }));
    EXPECT_TRUE(process_events_until([&] {
        return settings_file::read("f", contents_of(settings.user_file)).history == false;
    }));
    EXPECT_EQ(box().completer(), nullptr) << "the box is as it was";
}

// Typing offers what contains it; Enter on an offered keyword searches it,
// once; the list is in the box's font and a list to a screen reader.
TEST_F(KeywordBoxTest, TheDropDownOffersMatchesAndEnterOnOneSearchesIt) {
    settings.root_source = RootSource::settings_file;
    settings.history.on = true;
    start();
    for (const QString& keyword :
         {ui_text("功夫熊猫"), QStringLiteral("debian"), ui_text("大功夫")}) {
        search_for(keyword);
    }
    ASSERT_TRUE(offers({ui_text("大功夫"), QStringLiteral("debian"), ui_text("功夫熊猫")}));
    searched.clear();
    box().clear();
    box().setFocus();
    // Typed as an input method gives it, one character at a time.
    for (const QChar character : ui_text("功夫")) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&box(), &typed);
    }
    QCompleter* completer = box().completer();
    ASSERT_NE(completer, nullptr);
    QAbstractItemView* list = completer->popup();
    ASSERT_TRUE(process_events_until([&] { return list->isVisible(); }));
    EXPECT_EQ(completer->completionCount(), 2);
    EXPECT_EQ(list->font(), box().font());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::List);
    EXPECT_EQ(spoken->text(QAccessible::Name), ui_text("搜索记录"));

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::qWait(0);
    ASSERT_EQ(searched.size(), 1U);
    EXPECT_EQ(to_qstring(searched[0]), ui_text("功夫熊猫"));
    EXPECT_EQ(box().text(), ui_text("功夫熊猫"));
}

// A keyword wider than the box widens the list, within the window, rather
// than being cut short at the box's edge.
TEST_F(KeywordBoxTest, TheDropDownWidensForALongKeywordWithinTheWindow) {
    settings.root_source = RootSource::settings_file;
    settings.history.on = true;
    start();
    const QString long_one = ui_text("功夫 1080p 中英双字幕 全集 第一季");
    search_for(long_one);
    ASSERT_TRUE(offers({long_one}));
    ASSERT_EQ(offered(), QStringList{long_one});
    const QAbstractItemView* list = box().completer()->popup();
    const int text_width = QFontMetrics(list->font()).horizontalAdvance(long_one);
    EXPECT_GT(text_width, box().width()) << "the case needs a keyword wider than the box";
    EXPECT_GT(list->width(), box().width());
    EXPECT_LE(box().mapTo(&window, QPoint()).x() + list->width(), window.width());
}

// Esc as the window system gives it: to the window that has the keyboard,
// through the shortcuts, as a person's press arrives.
void press_escape() {
    QWindow* focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Escape);
    QTest::qWait(0);
}

// Each of the four closes on Esc and leaves the window open; with nothing
// open, Esc closes the window, and so the program.
TEST_F(KeywordBoxTest, EscClosesWhatIsOpenOverTheWindowBeforeTheWindow) {
    settings.root_source = RootSource::settings_file;
    settings.history.on = true;
    start();
    search_for(ui_text("功夫"));
    ASSERT_TRUE(offers({ui_text("功夫")}));
    auto* list = find<QAbstractItemView>(u"超级列表框1");
    operations.view().list_set_cell(operations.view().list_add_row(), 1,
                                    Text("http://a.example/d/1"));
    window.results().show_pending_rows();
    list->setCurrentIndex(list->model()->index(0, 0));

    const std::pair<const char*, std::function<QWidget*()>> openings[] = {
        {"the kept keywords",
         [&]() -> QWidget* {
             box().setFocus();
             QTest::keyClick(window.windowHandle(), Qt::Key_Down, Qt::AltModifier);
             return box().completer()->popup();
         }},
        {"the keyword box's menu", [&]() -> QWidget* { return open_menu(Qt::Key_Menu); }},
        {"the row menu",
         [&]() -> QWidget* {
             list->setFocus();
             QTest::keyClick(window.windowHandle(), Qt::Key_Menu);
             return window.findChild<QMenu*>(QStringLiteral("row_menu"));
         }},
        {"the site dialog",
         [&]() -> QWidget* {
             choose("set_site");
             return dialog();
         }},
    };
    for (const auto& [name, open] : openings) {
        SCOPED_TRACE(name);
        // Each case on its own, should one before have closed the window.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The box's menu is gone once closed.
        const QPointer<QWidget> opened = open();
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(process_events_until([&] { return opened->isVisible(); }));
        press_escape();
        EXPECT_TRUE(process_events_until([&] { return opened.isNull() || !opened->isVisible(); }));
        EXPECT_TRUE(window.isVisible());
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    press_escape();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
