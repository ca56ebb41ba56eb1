// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <future>
#include <new>
#include <string>
#include <thread>

#include "app/result_model.h"
#include "app/result_view.h"
#include "text/codepage.h"
#include "window_fixture.h"

namespace {

using WindowOperationsTest = WindowFixture;

// Runs `steps` on a new thread and handles the window's events until it ends.
void on_worker(const std::function<void()>& steps) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        steps();
        done = true;
    });
    const bool ended = process_events_until([&] { return done.load(); });
    // A worker the window never lets in cannot be joined: the test has failed
    // and the worker is left to the process.
    if (ended) {
        worker.join();
    } else {
        worker.detach();
    }
    ASSERT_TRUE(ended);
}

struct TextCase {
    const char* name;
    Control control;
    const char16_t* widget;
    Text text;
    const char* shown;  // UTF-8
};

TEST_F(WindowOperationsTest, TextsReadBackAsTheGbkWrittenAndShowAsTheirCharacters) {
    const std::string long_address = "http://dl.chenglan.example/" + std::string(40'000, 'a');
    const TextCase cases[] = {
        {"keyword", Control::编辑框1, u"编辑框1", gbk("功夫３ 续集"), "功夫３ 续集"},
        {"status is plain text", Control::透明标签1, u"透明标签1", gbk("<b>粗</b>"), "<b>粗</b>"},
        {"button", Control::按钮4, u"按钮4", gbk("检查"), "检查"},
        {"no length limit", Control::编辑框2, u"编辑框2", Text(long_address), long_address.c_str()},
        {"empty", Control::编辑框1, u"编辑框1", Text(), ""},
    };
    EXPECT_EQ(operations.view().get_text(Control::编辑框1), gbk("功夫2"));
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.name);
        operations.view().set_text(test.control, test.text);
        EXPECT_EQ(operations.view().get_text(test.control), test.text);
        EXPECT_EQ(find(test.widget)->property("text").toString(), QString::fromUtf8(test.shown));
    }
    operations.view().show_status(gbk("获取完毕"));
    EXPECT_EQ(find<QLabel>(u"透明标签1")->text(), QString::fromUtf8("获取完毕"));
}

TEST_F(WindowOperationsTest, CellsAreEmptyOutsideTheListAndSelectionIsMinusOneWithoutOne) {
    EXPECT_EQ(operations.view().list_selected_row(), -1);
    EXPECT_EQ(operations.view().list_cell(0, 0), Text());
    EXPECT_EQ(operations.view().list_add_row(), 0);
    EXPECT_EQ(operations.view().list_add_row(), 1);
    operations.view().list_set_cell(1, 1, Text("http://search.chenglan.example/d/9.html"));
    for (const auto& [row, column] : {std::pair{-1, 0}, {2, 0}, {1, 3}, {1, -1}}) {
        operations.view().list_set_cell(row, column, Text("x"));
        EXPECT_EQ(operations.view().list_cell(row, column), Text());
    }
    EXPECT_EQ(operations.view().list_cell(1, 0), Text());
    EXPECT_EQ(operations.view().list_cell(1, 1), Text("http://search.chenglan.example/d/9.html"));
    // The row's own link is kept beside the two the list shows.
    operations.view().list_set_cell(1, 2, Text("magnet:?xt=urn:btih:9"));
    EXPECT_EQ(operations.view().list_cell(1, 2), Text("magnet:?xt=urn:btih:9"));
    EXPECT_EQ(window.results().columnCount(), 2);

    window.results().show_pending_rows();
    find<ResultView>(u"超级列表框1")->selectRow(1);
    EXPECT_EQ(operations.view().list_selected_row(), 1);
    operations.view().list_clear();
    EXPECT_EQ(operations.view().list_selected_row(), -1);
    EXPECT_EQ(operations.view().list_add_row(), 0);
}

TEST_F(WindowOperationsTest, NewRowsReadBackAtOnceAndReachTheViewInABatch) {
    const QAbstractItemModel* shown = find<ResultView>(u"超级列表框1")->model();
    for (int i = 0; i < 3; ++i) {
        operations.view().list_set_cell(operations.view().list_add_row(), 0,
                                        Text(std::to_string(i)));
    }
    EXPECT_EQ(operations.view().list_cell(2, 0), Text("2"));
    ASSERT_TRUE(process_events_until([&] { return shown->rowCount() == 3; }));
    EXPECT_EQ(shown->index(1, 0).data().toString(), QStringLiteral("1"));
    operations.view().list_set_cell(1, 0, gbk("改"));
    EXPECT_EQ(shown->index(1, 0).data().toString(), QString::fromUtf8("改"));

    // Rows cleared before they were announced are never announced: the row
    // added after the clear is announced alone.
    operations.view().list_add_row();
    operations.view().list_clear();
    EXPECT_EQ(operations.view().list_add_row(), 0);
    ASSERT_TRUE(process_events_until([&] { return shown->rowCount() > 0; }));
    EXPECT_EQ(shown->rowCount(), 1);
}

TEST_F(WindowOperationsTest, WorkersCallsTakeEffectInTheOrderIssued) {
    constexpr int rows_per_worker = 200;
    auto fill = [this](const std::string& worker, std::vector<int>& indices) {
        for (int i = 0; i < rows_per_worker; ++i) {
            const int row = operations.view().list_add_row();
            indices.push_back(row);
            const Text title(worker + std::to_string(i));
            operations.view().list_set_cell(row, 0, title);
            // A read sees this thread's own earlier update.
            if (operations.view().list_cell(row, 0) != title) indices.push_back(-1);
        }
    };
    std::vector<int> first_rows;
    std::vector<int> second_rows;
    on_worker([&] {
        std::thread second([&] { fill("b", second_rows); });
        fill("a", first_rows);
        second.join();
    });

    const QAbstractItemModel* shown = find<ResultView>(u"超级列表框1")->model();
    EXPECT_TRUE(process_events_until([&] { return shown->rowCount() == 2 * rows_per_worker; }));
    for (const auto& [name, indices] : {std::pair{"a", &first_rows}, {"b", &second_rows}}) {
        ASSERT_EQ(indices->size(), static_cast<std::size_t>(rows_per_worker)) << name;
        for (int i = 0; i < rows_per_worker; ++i) {
            const int row = (*indices)[static_cast<std::size_t>(i)];
            if (i > 0) {
                EXPECT_GT(row, (*indices)[static_cast<std::size_t>(i - 1)]);
            }
            EXPECT_EQ(operations.view().list_cell(row, 0), Text(name + std::to_string(i)));
        }
    }
}

TEST_F(WindowOperationsTest, WorkersReachEveryControlOnTheWindowsThread) {
    on_worker([&] {
        operations.view().set_visible(Control::编辑框2, true);
        operations.view().set_visible(Control::标签1, true);
        operations.view().set_text(Control::编辑框2, Text("http://dl.chenglan.example/"));
        operations.desktop().shell_open(operations.view().get_text(Control::编辑框2));
        EXPECT_TRUE(
            operations.desktop().open_address(gbk("magnet:?xt=urn:btih:ABC&dn=功夫")).taken);
        operations.desktop().set_clipboard(gbk("magnet:?xt=urn:btih:ABC&dn=功夫"));
    });
    EXPECT_FALSE(find(u"编辑框2")->isHidden());
    EXPECT_FALSE(find(u"标签1")->isHidden());
    EXPECT_EQ(handed_off, std::vector<QString>{QStringLiteral("http://dl.chenglan.example/")});
    EXPECT_EQ(handed_off_on_window_thread, std::vector<bool>{true});
    // Magnet links are handed off on the worker, which waits for the answer.
    EXPECT_EQ(links_handed_off,
              std::vector<QString>{QString::fromUtf8("magnet:?xt=urn:btih:ABC&dn=功夫")});
    // The clipboard gets the link as the hand-off passes it on.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("magnet:?xt=urn:btih:ABC&dn=%E5%8A%9F%E5%A4%AB"));
}

TEST_F(WindowOperationsTest, RunExclusiveFromAWorkerRunsItsStepsOnTheWindowsThread) {
    std::thread::id steps_thread;
    const std::thread::id window_thread = std::this_thread::get_id();
    on_worker([&] {
        operations.scheduler().run_exclusive([&] {
            steps_thread = std::this_thread::get_id();
            operations.view().list_set_cell(operations.view().list_add_row(), 1, Text("inside"));
        });
    });
    EXPECT_EQ(steps_thread, window_thread);
    EXPECT_EQ(operations.view().list_cell(0, 1), Text("inside"));
}

// What a call throws on the window's thread reaches its caller: at once on
// the window's thread, across the queue from a worker, which would otherwise
// wait for good while the throw escaped into Qt's event loop.
TEST_F(WindowOperationsTest, WhatAnOperationThrowsReachesItsCallerAndWorkersStillGetIn) {
    for (const bool from_worker : {false, true}) {
        SCOPED_TRACE(from_worker ? "worker" : "window's thread");
        bool thrown = false;
        const auto throwing_call = [&] {
            try {
                operations.scheduler().run_exclusive([] { throw std::bad_alloc(); });
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        };
        if (from_worker) {
            on_worker(throwing_call);
        } else {
            throwing_call();
        }
        EXPECT_TRUE(thrown);
        operations.view().list_clear();
        on_worker([&] {
            operations.view().list_set_cell(operations.view().list_add_row(), 0, Text("worker"));
        });
        EXPECT_EQ(operations.view().list_cell(0, 0), Text("worker"));
    }
}

TEST_F(WindowOperationsTest, StartWorkerReturnsAtOnceAndTheThreadOwnsItsText) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::pair<Text, std::thread::id>> seen;
    std::future<std::pair<Text, std::thread::id>> result = seen.get_future();
    {
        Text argument = gbk("http://search.chenglan.example/d/功夫.html");
        operations.scheduler().start_worker(
            [&](Text link) {
                released.wait();
                seen.set_value({std::move(link), std::this_thread::get_id()});
            },
            argument);
        argument = Text("changed");
    }
    release.set_value();
    const auto [link, thread] = result.get();
    EXPECT_EQ(link, gbk("http://search.chenglan.example/d/功夫.html"));
    EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(WindowOperationsTest, MessageBoxIsTitledWithOneChineseOkButtonNoIconAndModal) {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QMessageBox::StandardButtons buttons;
    QString button_text;
    Qt::WindowModality modality = Qt::NonModal;
    bool owned = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        modality = box->windowModality();
        owned = box->parentWidget() != nullptr;
        button_text = box->button(QMessageBox::Ok)->text();
        box->button(QMessageBox::Ok)->click();
    });
    operations.view().message_box(gbk("已有新版本更新，请到下载地址下载。"));
    EXPECT_EQ(title, QString::fromUtf8("信息："));
    EXPECT_EQ(text, QString::fromUtf8("已有新版本更新，请到下载地址下载。"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    // In the window's language, as Qt's own translations give it.
    EXPECT_EQ(button_text, QString::fromUtf8("确定"));
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_FALSE(owned);
}

}  // namespace
