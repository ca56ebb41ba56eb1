// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/event_handlers.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "app/result_model.h"
#include "app/result_view.h"
#include "text/codepage.h"
#include "window_fixture.h"

namespace {

class EventHandlersTest : public WindowFixture {
  protected:
    void wire(Workflows workflows) {
        handlers = std::make_unique<EventHandlers>(window, operations.parts(), state,
                                                   std::move(workflows));
        window.show_centred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void add_rows(std::initializer_list<const char*> links) {
        for (const char* link : links) {
            const int row = operations.view().list_add_row();
            operations.view().list_set_cell(row, 0, gbk("标题"));
            operations.view().list_set_cell(row, 1, Text(link));
        }
        window.results().show_pending_rows();
    }

    // As a person does it: the first click selects, the second press is the
    // double-click.
    void double_click_at(QPoint where) {
        QWidget* rows = find<ResultView>(u"超级列表框1")->viewport();
        QTest::mouseClick(rows, Qt::LeftButton, {}, where);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, where);
    }

    void double_click_row(int row) {
        auto* list = find<ResultView>(u"超级列表框1");
        double_click_at(list->visualRect(list->model()->index(row, 1)).center());
    }

    std::unique_ptr<EventHandlers> handlers;
};

struct PagingCase {
    const char* name;
    const char16_t* control;
    bool press_only;  // a left-button press, not a click
    Paging paging;
};

const PagingCase paging_cases[] = {
    {"next page", u"按钮3", false, Paging::replace_list},
    {"add next page", u"按钮2", false, Paging::append_to_list},
    {"press on the hint", u"透明标签2", true, Paging::append_to_list},
};

// The page number is the workflow's to raise, when the command's turn comes:
// the handler hands the command on as it was made.
TEST_F(EventHandlersTest, EveryPagingControlHandsOnItsCommandWithTheKeywordOfItsClick) {
    std::vector<std::pair<Paging, Text>> calls;
    Workflows workflows;
    workflows.page = [&](Paging paging, const Text& keyword) {
        calls.emplace_back(paging, keyword);
    };
    wire(std::move(workflows));
    for (const PagingCase& paging : paging_cases) {
        SCOPED_TRACE(paging.name);
        calls.clear();
        QWidget* control = find(paging.control);
        for (const char* typed : {"k1", "k2"}) {
            find<QLineEdit>(u"编辑框1")->setText(QString::fromUtf8(typed));
            if (paging.press_only) {
                // The handler runs on the press, before any release.
                QTest::mousePress(control, Qt::LeftButton);
                EXPECT_EQ(calls.size(), typed == std::string("k1") ? 1U : 2U);
                QTest::mouseRelease(control, Qt::LeftButton);
            } else {
                QTest::mouseClick(control, Qt::LeftButton);
            }
        }
        EXPECT_EQ(calls, (std::vector<std::pair<Paging, Text>>{{paging.paging, Text("k1")},
                                                               {paging.paging, Text("k2")}}));
        EXPECT_EQ(state.current_page, 0);
    }
}

// No handler waits: every command goes to the workflows at once, on the
// window's thread and in the order made, each with the keyword of its click;
// which of them waits for which is the workflows' decision. Typing and a
// double-click are taken meanwhile.
TEST_F(EventHandlersTest, CommandsGoToTheWorkflowsAtOnceInTheOrderMadeWithTheirKeywords) {
    std::vector<std::string> runs;
    std::vector<bool> on_window_thread;
    std::atomic<int> resolutions{0};
    Workflows workflows;
    workflows.page = [&](Paging paging, const Text& keyword) {
        runs.push_back(std::string("page") +
                       (paging == Paging::append_to_list ? " appended " : " ") + keyword.str());
        on_window_thread.push_back(QThread::currentThread() == window.thread());
    };
    workflows.search = [&](const Text& keyword) {
        runs.push_back("search " + keyword.str());
        on_window_thread.push_back(QThread::currentThread() == window.thread());
    };
    workflows.resolve_magnet = [&](const RowLinks&) { ++resolutions; };
    wire(std::move(workflows));
    add_rows({"http://search.chenglan.example/d/1.html"});

    auto* keyword = find<QLineEdit>(u"编辑框1");
    keyword->setText(QStringLiteral("k1"));
    QTest::mouseClick(find(u"按钮3"), Qt::LeftButton);
    QTest::mouseClick(find(u"按钮1"), Qt::LeftButton);
    keyword->setText(QStringLiteral("k2"));
    QTest::mouseClick(find(u"按钮2"), Qt::LeftButton);
    QTest::mousePress(find(u"透明标签2"), Qt::LeftButton);
    QTest::keyClick(keyword, Qt::Key_Return);
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("abc"));
    double_click_row(0);
    EXPECT_EQ(runs, (std::vector<std::string>{"page k1", "search k1", "page appended k2",
                                              "page appended k2", "search k2"}));
    EXPECT_EQ(on_window_thread, std::vector<bool>(5, true));
    EXPECT_EQ(keyword->text(), QStringLiteral("abc"));
    EXPECT_TRUE(process_events_until([&] { return resolutions.load() == 1; }));
}

TEST_F(EventHandlersTest, CommandsWithoutAnEntryPointChangeNothing) {
    wire({});
    operations.view().show_status(gbk("获取完毕"));
    QTest::mouseClick(find(u"按钮1"), Qt::LeftButton);
    QTest::mouseClick(find(u"按钮3"), Qt::LeftButton);
    EXPECT_EQ(state.current_page, 0);
    EXPECT_EQ(operations.view().get_text(Control::透明标签1), gbk("获取完毕"));
}

TEST_F(EventHandlersTest, DoubleClickWithNoRowSelectedDoesNothing) {
    std::atomic<int> resolutions{0};
    Workflows workflows;
    workflows.resolve_magnet = [&](const RowLinks&) { ++resolutions; };
    wire(std::move(workflows));
    state.selected_link = Text("http://search.chenglan.example/d/0.html");
    operations.view().show_status(gbk("获取完毕"));

    double_click_at({100, 100});  // an empty list
    add_rows({"http://search.chenglan.example/d/1.html"});
    double_click_at({100, 200});  // below the only row
    QApplication::processEvents();

    EXPECT_EQ(operations.view().list_selected_row(), -1);
    EXPECT_EQ(resolutions.load(), 0);
    EXPECT_EQ(state.selected_link, Text("http://search.chenglan.example/d/0.html"));
    EXPECT_EQ(operations.view().get_text(Control::透明标签1), gbk("获取完毕"));
}

TEST_F(EventHandlersTest, DoubleClickHandsTheRowsLinkToItsWorkerAsACopy) {
    std::mutex mutex;
    std::vector<Text> links;
    std::promise<void> release_first;
    std::shared_future<void> first_released = release_first.get_future().share();
    Workflows workflows;
    workflows.resolve_magnet = [&](RowLinks row) {
        Text link = std::move(row.details);
        bool first = false;
        {
            const std::lock_guard lock(mutex);
            first = links.empty();
            links.push_back(link);
        }
        // The first worker holds on to its link while the second double-click
        // replaces selected_link.
        if (first) first_released.wait();
        const std::lock_guard lock(mutex);
        links.push_back(link);
    };
    wire(std::move(workflows));
    add_rows(
        {"http://search.chenglan.example/d/1.html", "http://search.chenglan.example/d/2.html"});

    double_click_row(0);
    ASSERT_TRUE(process_events_until([&] {
        const std::lock_guard lock(mutex);
        return links.size() == 1;
    }));
    EXPECT_EQ(state.selected_link, Text("http://search.chenglan.example/d/1.html"));

    double_click_row(1);
    EXPECT_EQ(state.selected_link, Text("http://search.chenglan.example/d/2.html"));
    ASSERT_TRUE(process_events_until([&] {
        const std::lock_guard lock(mutex);
        return links.size() == 3;
    }));
    release_first.set_value();
    ASSERT_TRUE(process_events_until([&] {
        const std::lock_guard lock(mutex);
        return links.size() == 4;
    }));
    // Started, second started and done, then the first one ends with its own link.
    EXPECT_EQ(links, (std::vector<Text>{Text("http://search.chenglan.example/d/1.html"),
                                        Text("http://search.chenglan.example/d/2.html"),
                                        Text("http://search.chenglan.example/d/2.html"),
                                        Text("http://search.chenglan.example/d/1.html")}));
}

// The workflows a row's commands start, with the links they were given.
class RowCommandsTest : public EventHandlersTest {
  protected:
    void SetUp() override {
        Workflows workflows;
        workflows.resolve_magnet = [this](RowLinks links) {
            record("resolve", std::move(links.details));
        };
        workflows.copy_magnet = [this](RowLinks links) {
            record("copy", std::move(links.details));
        };
        wire(std::move(workflows));
        add_rows(
            {"http://search.chenglan.example/d/1.html", "http://search.chenglan.example/d/2.html"});
        list = find<ResultView>(u"超级列表框1");
        menu = window.findChild<QMenu*>(QStringLiteral("row_menu"));
        ASSERT_NE(menu, nullptr);
        list->setFocus();
    }

    // Makes the second row current without selecting it, as Tab and the
    // arrow keys with Ctrl leave it.
    void make_second_row_current() {
        list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                                QItemSelectionModel::Clear);
        ASSERT_EQ(operations.view().list_selected_row(), -1);
    }

    // Waits until `count` workers have recorded their runs.
    [[nodiscard]] std::vector<std::pair<std::string, Text>> runs_once(std::size_t count) {
        EXPECT_TRUE(process_events_until([&] {
            const std::lock_guard lock(mutex);
            return runs.size() >= count;
        }));
        const std::lock_guard lock(mutex);
        return std::exchange(runs, {});
    }

    void record(const char* workflow, Text link) {
        const std::lock_guard lock(mutex);
        runs.emplace_back(workflow, std::move(link));
    }

    ResultView* list = nullptr;
    QMenu* menu = nullptr;
    std::mutex mutex;
    std::vector<std::pair<std::string, Text>> runs;
};

const Text second_link("http://search.chenglan.example/d/2.html");

TEST_F(RowCommandsTest, EveryWayToOpenARowRunsTheDoubleClicksResolution) {
    const auto right_button_on_second_row = [this] {
        const QPoint where = list->visualRect(list->model()->index(1, 0)).center();
        QContextMenuEvent press(QContextMenuEvent::Mouse, where,
                                list->viewport()->mapToGlobal(where));
        QApplication::sendEvent(list->viewport(), &press);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Return", [this] { QTest::keyClick(list, Qt::Key_Return); }},
        {"Enter", [this] { QTest::keyClick(list, Qt::Key_Enter); }},
        {"Menu key, then O",
         [this] {
             QTest::keyClick(list, Qt::Key_Menu);
             ASSERT_TRUE(menu->isVisible());
             QTest::keyClick(menu, Qt::Key_O);
         }},
        {"Shift+F10, then O",
         [this] {
             QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
             ASSERT_TRUE(menu->isVisible());
             QTest::keyClick(menu, Qt::Key_O);
         }},
        {"right button, then O",
         [&] {
             right_button_on_second_row();
             ASSERT_TRUE(menu->isVisible());
             QTest::keyClick(menu, Qt::Key_O);
         }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        make_second_row_current();
        state.selected_link = Text();
        open();
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(runs_once(1),
                  (std::vector<std::pair<std::string, Text>>{{"resolve", second_link}}));
        EXPECT_EQ(state.selected_link, second_link);
        EXPECT_EQ(operations.view().list_selected_row(), 1);
    }
}

TEST_F(RowCommandsTest, TheMenuCopiesTheMagnetLinkThroughItsOwnWorkflowAndTheAddressAtOnce) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    make_second_row_current();
    QTest::keyClick(list, Qt::Key_Menu);
    QTest::keyClick(menu, Qt::Key_C);
    EXPECT_EQ(runs_once(1), (std::vector<std::pair<std::string, Text>>{{"copy", second_link}}));
    EXPECT_EQ(state.selected_link, second_link);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    QTest::keyClick(list, Qt::Key_Menu);
    QTest::keyClick(menu, Qt::Key_A);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(second_link.c_str()));
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(runs.empty());
}

// The list shows a password masked; a clipboard manager keeps what it is
// given, so the copy holds no user information at all. Text after the host
// that only looks like it stays.
TEST_F(RowCommandsTest, TheCopiedAddressHoldsNoUserNameOrPassword) {
    const struct {
        const char* row;
        const char* copied;
    } cases[] = {
        {"http://user:secret@search.example/d/1.html", "http://search.example/d/1.html"},
        {"https://user@search.example:8443/d/2.html", "https://search.example:8443/d/2.html"},
        {"http://:secret@search.example/d/3.html", "http://search.example/d/3.html"},
        {"http://search.example/d/4.html?to=a:b@c", "http://search.example/d/4.html?to=a:b@c"},
    };
    for (const auto& c : cases) add_rows({c.row});
    for (int row = 2; const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        list->selectRow(row++);
        QTest::keyClick(list, Qt::Key_Menu);
        QTest::keyClick(menu, Qt::Key_A);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied);
    }
}

// A row of a site that gives .torrent files keeps the file's address unseen
// beside its detail page; the menu offers its copy for that row alone, and
// the copy, like the other, holds no user name or password.
TEST_F(RowCommandsTest, TheFileAddressIsOfferedForARowWhoseLinkIsAFileAndCopiedBare) {
    const struct {
        const char* link;
        const char* copied;  // nullptr: the menu does not offer it
    } cases[] = {
        {"http://user:secret@files.example/get/1.torrent", "http://files.example/get/1.torrent"},
        {"HTTPS://files.example:8443/t?id=2&u=a:b@c", "https://files.example:8443/t?id=2&u=a:b@c"},
        {"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", nullptr},
        {"ftp://files.example/1.torrent", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        add_rows({"http://search.chenglan.example/d/3.html"});
        operations.view().list_set_cell(list->model()->rowCount() - 1, 2, Text(c.link));
    }
    int row = 2;
    auto* item = menu->findChild<QAction*>(QStringLiteral("copy_file_address"));
    ASSERT_NE(item, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        list->selectRow(row++);
        QTest::keyClick(list, Qt::Key_Menu);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->actions().contains(item), c.copied != nullptr);
        QTest::keyClick(menu, Qt::Key_T);
        if (menu->isVisible()) QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied ? c.copied : "before");
    }
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(runs.empty());
}

TEST_F(RowCommandsTest, NoRowNoMenu) {
    list->setCurrentIndex({});
    QTest::keyClick(list, Qt::Key_Menu);
    QTest::keyClick(list, Qt::Key_Return);
    const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 5);
    QContextMenuEvent press(QContextMenuEvent::Mouse, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(operations.view().list_selected_row(), -1);
    EXPECT_EQ(state.selected_link, Text());
    QApplication::processEvents();
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(runs.empty());
}

TEST_F(EventHandlersTest, BannerOpensTheFileSharePageThenTheSecondSite) {
    wire({});
    QTest::mousePress(find(u"图片框10"), Qt::LeftButton);
    EXPECT_EQ(handed_off, (std::vector<QString>{QStringLiteral("http://pan.chenglan.example/"),
                                                QStringLiteral("http://blog.chenglan.example/")}));
    QTest::mouseRelease(find(u"图片框10"), Qt::LeftButton);
    EXPECT_EQ(handed_off.size(), 2u);
}

TEST_F(EventHandlersTest, UpdateCheckRunsOnCreationBeforeTheWindowShowsAndOnTheHiddenButton) {
    std::vector<bool> shown_during_check;
    std::vector<std::function<void()>> check_done;
    Workflows workflows;
    workflows.check_update = [&](std::function<void()> done) {
        shown_during_check.push_back(window.isVisible());
        check_done.push_back(std::move(done));
    };
    handlers =
        std::make_unique<EventHandlers>(window, operations.parts(), state, std::move(workflows));
    bool created_done = false;
    handlers->window_created([&] { created_done = true; });
    EXPECT_EQ(shown_during_check, std::vector<bool>{false});
    EXPECT_FALSE(created_done);
    check_done.at(0)();
    EXPECT_TRUE(created_done);

    window.show_centred();
    find<QPushButton>(u"按钮4")->click();
    EXPECT_EQ(shown_during_check, (std::vector<bool>{false, true}));
    check_done.at(1)();
}

}  // namespace
