// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader gets from the window, read through Qt's accessibility
// interface as an assistive technology reads it.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/event_handlers.h"
#include "app/result_model.h"
#include "text/codepage.h"
#include "window_fixture.h"

namespace {

class AccessibilityTest : public WindowFixture {
  protected:
    [[nodiscard]] QAccessibleInterface* accessible(const char16_t* name) const {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(find(name));
        EXPECT_NE(control, nullptr) << QString::fromUtf16(name).toStdString();
        return control;
    }
    [[nodiscard]] QString name_of(const char16_t* control) const {
        QAccessibleInterface* found = accessible(control);
        return found != nullptr ? found->text(QAccessible::Name) : QString();
    }

    // As after a new version was announced: every control but 按钮4 shows.
    void show_everything() {
        operations.view().set_visible(Control::编辑框2, true);
        operations.view().set_visible(Control::标签1, true);
        operations.view().set_text(Control::编辑框2, Text("http://dl.chenglan.example/1.6.zip"));
        operations.view().show_status(gbk("获取完毕"));
        const int row = operations.view().list_add_row();
        operations.view().list_set_cell(row, 0, gbk("功夫2 高清"));
        operations.view().list_set_cell(row, 1, Text("http://search.chenglan.example/d/1.html"));
        window.results().show_pending_rows();
        window.show_centred();
    }
};

TEST_F(AccessibilityTest, EveryVisibleControlHasANameThatSaysWhatItIs) {
    show_everything();
    for (QWidget* control : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible()) continue;
        const QString name = control->objectName();
        SCOPED_TRACE(name.toStdString());
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(found, nullptr);
        EXPECT_FALSE(found->text(QAccessible::Name).trimmed().isEmpty());
        // Labels and buttons are named by the text they show; nothing else
        // may take their name from them.
        const QString shown = control->property("text").toString();
        if (qobject_cast<QLineEdit*>(control) == nullptr && !shown.isEmpty()) {
            EXPECT_EQ(found->text(QAccessible::Name), shown);
        }
    }

    const std::pair<const char16_t*, const char*> named_for_their_use[] = {
        {u"编辑框1", "关键词"},
        {u"编辑框2", "新版下载地址"},
        {u"超级列表框1", "搜索结果"},
    };
    for (const auto& [control, name] : named_for_their_use) {
        EXPECT_EQ(name_of(control), QString::fromUtf8(name));
    }
    // The boxes' texts stay their values: what was typed or written.
    EXPECT_EQ(accessible(u"编辑框1")->text(QAccessible::Value), QString::fromUtf8("功夫2"));
    EXPECT_EQ(accessible(u"编辑框2")->text(QAccessible::Value),
              QString::fromUtf8("http://dl.chenglan.example/1.6.zip"));
    EXPECT_EQ(accessible(u"透明标签1")->text(QAccessible::Description), QString::fromUtf8("状态"));
    EXPECT_FALSE(accessible(u"图片框10")->text(QAccessible::Description).isEmpty());

    QAccessibleTableInterface* rows = accessible(u"超级列表框1")->tableInterface();
    ASSERT_NE(rows, nullptr);
    const std::pair<int, const char*> cells[] = {{0, "功夫2 高清"},
                                                 {1, "http://search.chenglan.example/d/1.html"}};
    for (const auto& [column, text] : cells) {
        QAccessibleInterface* cell = rows->cellAt(0, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(text));
    }
}

TEST_F(AccessibilityTest, NamesLeaveTheTextsTheWorkflowsReadAndWrite) {
    // The list shows no text of its own; what is written to it must still
    // read back, and must not rename it.
    EXPECT_EQ(operations.view().get_text(Control::超级列表框1), Text());
    operations.view().set_text(Control::超级列表框1, gbk("写入"));
    EXPECT_EQ(operations.view().get_text(Control::超级列表框1), gbk("写入"));
    EXPECT_EQ(name_of(u"超级列表框1"), QString::fromUtf8("搜索结果"));

    for (const Control named : {Control::编辑框2, Control::图片框10}) {
        EXPECT_EQ(operations.view().get_text(named), Text());
    }
    EXPECT_EQ(operations.view().get_text(Control::编辑框1), gbk("功夫2"));
}

// Qt announces a label's new text as a change of its name only while the
// label has no name of its own: the status reading back as the name is what
// makes each one heard. (Whether Qt then raises the event is Qt's affair, and
// offscreen nothing listens.)
TEST_F(AccessibilityTest, TheStatusIsTheName) {
    EXPECT_EQ(name_of(u"透明标签1"), QString());
    const char* const statuses[] = {"开始解析..", "获取失败，请检查网络后重试", "获取完毕",
                                    "双击表项 立即解析磁力链接"};
    for (const char* text : statuses) {
        SCOPED_TRACE(text);
        operations.view().show_status(gbk(text));
        EXPECT_EQ(name_of(u"透明标签1"), QString::fromUtf8(text));
    }

    // A worker's status too, once the window's thread has set it.
    std::thread worker([&] { operations.view().show_status(gbk("现正为第（2）页")); });
    const bool shown = process_events_until(
        [&] { return name_of(u"透明标签1") == QString::fromUtf8("现正为第（2）页"); });
    worker.join();
    EXPECT_TRUE(shown);
}

TEST_F(AccessibilityTest, TheRowMenuAndItsItemsAreNamedAndWorkThroughTheirActions) {
    show_everything();
    const EventHandlers handlers(window, operations.parts(), state, {});
    auto* list = find<QWidget>(u"超级列表框1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Menu);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("row_menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), QString::fromUtf8("表项菜单"));
    const char* const items[] = {"打开磁力链接(O)", "复制磁力链接(C)", "复制下站地址(A)"};
    ASSERT_EQ(reader->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader->child(i)->text(QAccessible::Name), QString::fromUtf8(items[i]));
    }

    // A screen reader presses the third item.
    QAccessibleActionInterface* press = reader->child(2)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(process_events_until([] {
        return QApplication::clipboard()->text() ==
               QStringLiteral("http://search.chenglan.example/d/1.html");
    }));
}

// Whether `first` stands before `second` in reading order: wholly above it,
// or beside it in the same row and further left.
[[nodiscard]] bool stands_before(const QRect& first, const QRect& second) {
    if (first.bottom() < second.top()) return true;
    const bool same_row = first.top() <= second.bottom() && second.top() <= first.bottom();
    return same_row && first.left() < second.left();
}

TEST_F(AccessibilityTest, ScreenReadersMeetTheControlsInReadingOrder) {
    show_everything();
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->childCount(), 12);
    for (int i = 1; i < whole->childCount(); ++i) {
        const auto* before = qobject_cast<QWidget*>(whole->child(i - 1)->object());
        const auto* after = qobject_cast<QWidget*>(whole->child(i)->object());
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(stands_before(before->geometry(), after->geometry()))
            << before->objectName().toStdString() << " before "
            << after->objectName().toStdString();
    }
}

// The controls the focus visits, from the keyword box until it is back there
// (or a round too many, which only a trap reaches), as "编辑框1 按钮1 ...".
std::string focus_round(Qt::Key key) {
    const QWidget* start = QApplication::focusWidget();
    QStringList visited;
    for (int step = 0; step < 12; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) break;
        visited.append(focused->objectName());
        QTest::keyClick(focused, key);
        if (QApplication::focusWidget() == start) break;
    }
    return visited.join(u' ').toStdString();
}

TEST_F(AccessibilityTest, TabWalksTheControlsInTheOrderTheyStandOnScreen) {
    // Rows in the list: a list that took Tab for itself would hold the focus.
    for (int row = 0; row < 3; ++row) operations.view().list_add_row();
    window.results().show_pending_rows();
    window.show_centred();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* keyword = find(u"编辑框1");

    keyword->setFocus();
    EXPECT_EQ(focus_round(Qt::Key_Tab), "编辑框1 按钮1 超级列表框1 按钮3 按钮2 图片框10");
    EXPECT_EQ(operations.view().list_selected_row(), -1);

    operations.view().set_visible(Control::编辑框2, true);
    operations.view().set_visible(Control::标签1, true);
    keyword->setFocus();
    EXPECT_EQ(focus_round(Qt::Key_Tab), "编辑框1 按钮1 编辑框2 超级列表框1 按钮3 按钮2 图片框10");
    keyword->setFocus();
    EXPECT_EQ(focus_round(Qt::Key_Backtab),
              "编辑框1 图片框10 按钮2 按钮3 超级列表框1 编辑框2 按钮1");
}

struct BannerKeyCase {
    const char* name;
    Qt::Key key;
    int presses;
};

// Reached with Tab, the banner opens with the keys a button opens with, and
// with no other.
TEST_F(AccessibilityTest, TheBannerReachedByTabOpensWithEnterOrSpace) {
    window.show_centred();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const BannerKeyCase cases[] = {
        {"Enter", Qt::Key_Return, 1},
        {"keypad Enter", Qt::Key_Enter, 1},
        {"Space", Qt::Key_Space, 1},
        {"a letter", Qt::Key_A, 0},
    };
    for (const BannerKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy pressed(&window, &MainWindow::banner_pressed);
        find(u"按钮2")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), find(u"图片框10"));
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(pressed.count(), c.presses);
    }
}

}  // namespace
