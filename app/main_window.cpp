// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/banner.h"
#include "app/keyword_completer.h"
#include "app/keyword_menu.h"
#include "app/png_resource.h"
#include "app/pressable_label.h"
#include "app/qt_text.h"
#include "app/qt_translations.h"
#include "app/result_model.h"
#include "app/result_view.h"
#include "app/row_menu.h"
#include "search/addresses.h"

// Resources compiled into a static library are dropped by the linker unless
// something calls their initialiser; the macro must be used outside any
// namespace.
static void load_resources() { Q_INIT_RESOURCE(chenglan); }

MainWindow::MainWindow() {
    load_resources();
    use_qt_chinese_texts();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    show_site({});
    setWindowIcon(QIcon(png_resource(QStringLiteral(":/chenglan/icon.png"))));

    // The face colour of 3-D controls, as behind every control of the window.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    resize(outer_width, outer_height);
    create_controls();
    describe_for_screen_readers();
    order_focus_by_place();
    wire_events();
    wire_keys_and_row_menu();
}

MainWindow::~MainWindow() = default;

void MainWindow::wire_events() {
    connect(按钮1, &QPushButton::clicked, this, &MainWindow::search_clicked);
    connect(按钮3, &QPushButton::clicked, this, &MainWindow::next_page_clicked);
    connect(按钮2, &QPushButton::clicked, this, &MainWindow::add_page_requested);
    connect(透明标签2, &PressableLabel::pressed, this, &MainWindow::add_page_requested);
    connect(按钮4, &QPushButton::clicked, this, &MainWindow::update_check_clicked);
    connect(超级列表框1, &ResultView::double_clicked, this, &MainWindow::list_double_clicked);
    connect(图片框10, &Banner::pressed, this, &MainWindow::banner_pressed);
}

// Every command a click gives, the keyboard gives too.
void MainWindow::wire_keys_and_row_menu() {
    connect(编辑框1, &QLineEdit::returnPressed, this, &MainWindow::search_clicked);
    connect(超级列表框1, &ResultView::open_requested, this, &MainWindow::list_double_clicked);
    // The list's own: the window's children are its twelve controls.
    row_menu_ = new RowMenu(超级列表框1);
    connect(超级列表框1, &ResultView::menu_requested, row_menu_,
            [this](QPoint where) { row_menu_->popup(where); });
    connect(row_menu_, &RowMenu::open_chosen, this, &MainWindow::list_double_clicked);
    connect(row_menu_, &RowMenu::copy_magnet_chosen, this, &MainWindow::copy_magnet_requested);
    connect(row_menu_, &RowMenu::copy_address_chosen, this, &MainWindow::copy_address_requested);
    connect(row_menu_, &RowMenu::copy_file_address_chosen, this,
            &MainWindow::copy_file_address_requested);
    connect(row_menu_, &RowMenu::opening, this, &MainWindow::row_menu_opening);
    // The box's own, as the row menu is the list's.
    keyword_menu_ = new KeywordMenu(*编辑框1);
    keyword_completer_ = new KeywordCompleter(*编辑框1);
}

QString MainWindow::keyword() const { return 编辑框1->text(); }

void MainWindow::offer_file_address(bool offered) { row_menu_->offer_file_address(offered); }

QWidget& MainWindow::control(Control control) const {
    switch (control) {
        case Control::编辑框1:
            return *编辑框1;
        case Control::按钮1:
            return *按钮1;
        case Control::按钮4:
            return *按钮4;
        case Control::透明标签3:
            return *透明标签3;
        case Control::标签1:
            return *标签1;
        case Control::编辑框2:
            return *编辑框2;
        case Control::透明标签1:
            return *透明标签1;
        case Control::超级列表框1:
            return *超级列表框1;
        case Control::透明标签2:
            return *透明标签2;
        case Control::按钮3:
            return *按钮3;
        case Control::按钮2:
            return *按钮2;
        case Control::图片框10:
            return *图片框10;
    }
    return *透明标签1;
}

QPoint MainWindow::centred_top_left() const {
    const QScreen* shown_on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shown_on == nullptr) return {};
    const QRect area = shown_on->geometry();
    return {area.x() + (area.width() - outer_width) / 2,
            area.y() + (area.height() - outer_height) / 2};
}

void MainWindow::show_centred() {
    // move() places the frame's top-left corner, so the frame is centred once
    // its outer size is reached.
    move(centred_top_left());
    shown_centred_ = true;
    show();
    fit_frame();
}

// The frame's size is known only after the window manager has framed the
// window; it arrives as a move or resize. Then the client area shrinks so the
// whole window is the outer size, once: later resizes are the user's.
void MainWindow::fit_frame() {
    if (!shown_centred_ || frame_fitted_ || windowHandle() == nullptr) return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    frame_fitted_ = true;
    resize(outer_width - frame.left() - frame.right(), outer_height - frame.top() - frame.bottom());
    move(centred_top_left());
}

void MainWindow::show_site(const QString& site) {
    QString caption = ui_text("澄岚—") + to_qstring(Text(addresses::maker_site));
    if (!site_in_use_.isEmpty()) caption += ui_text("　搜索网站：") + site_in_use_;
    served_by_ = site;
    setWindowTitle(site.isEmpty() ? caption : caption + ui_text("（") + site + ui_text("）"));
}

void MainWindow::show_site_in_use(const QString& name) {
    site_in_use_ = name;
    show_site(served_by_);
}

void MainWindow::show_busy(bool busy) {
    if (busy) {
        // The busy pointer, not the wait pointer: the window still takes
        // every click.
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
    超级列表框1->show_busy(busy);
}

// Esc closes the window, and so ends the program, wherever the focus is: the
// controls pass it on. It is the window's own key, not a shortcut, because a
// shortcut is looked up before the key is delivered and would take it from
// the drop-down of kept keywords, whose focus stays in the keyword box. An
// open menu, drop-down or dialog has the key first and closes itself.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == QKeyCombination(Qt::Key_Escape)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fit_frame();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_frame();
}
