// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include "search/window_view.h"

class Banner;
class KeywordCompleter;
class KeywordMenu;
class PressableLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultModel;
class RowMenu;
class ResultView;

// The program's one window and its twelve controls, placed at fixed pixel
// positions in the client area (no layout, so resizing moves nothing). Each
// control's objectName is its name in the window. The window only reports its
// events as signals; the handlers live in EventHandlers.
class MainWindow final : public QWidget {
    Q_OBJECT

  public:
    // The whole window, frame and title bar included.
    static constexpr int outer_width = 516;
    static constexpr int outer_height = 587;

    // Created hidden; show_centred() shows it.
    MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    [[nodiscard]] QWidget& control(Control control) const;
    [[nodiscard]] ResultModel& results() const { return *results_; }
    [[nodiscard]] ResultView& result_list() const { return *超级列表框1; }
    // The keyword box's menu and the kept keywords it offers.
    [[nodiscard]] KeywordMenu& keyword_menu() const { return *keyword_menu_; }
    [[nodiscard]] KeywordCompleter& keyword_completer() const { return *keyword_completer_; }
    // The keyword as typed, for the kept keywords.
    [[nodiscard]] QString keyword() const;

    // Shows the window centred on its screen. The outer size is reached once
    // the window manager has told the frame's size; until then (and where
    // there is no frame) the client area takes the whole size.
    void show_centred();
    // Whether commands are under way: the pointer over the window is the
    // busy one, and screen readers hear that the list is being filled.
    void show_busy(bool busy);
    // The caption, with `site` after it in brackets when not empty.
    void show_site(const QString& site);
    // Whether the row menu offers the copy of the row's file address; asked
    // for on row_menu_opening.
    void offer_file_address(bool offered);
    // The site definition the searches read, named in the caption after the
    // maker's address, where screen readers read it with the window's name;
    // empty for the built-in site, whose caption stays as it is.
    void show_site_in_use(const QString& name);

  signals:
    void search_clicked();        // 按钮1
    void next_page_clicked();     // 按钮3
    void add_page_requested();    // 按钮2 clicked, or a press on 透明标签2
    void update_check_clicked();  // 按钮4
    void list_double_clicked();   // 超级列表框1
    void banner_pressed();        // 图片框10
    // The row menu's copies; its first item, and Enter on a row, are
    // list_double_clicked.
    void copy_magnet_requested();
    void copy_address_requested();
    void copy_file_address_requested();
    // The row menu is about to show, for the selected row: its items can
    // still be set for that row.
    void row_menu_opening();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void create_controls();
    void describe_for_screen_readers();
    void order_focus_by_place();
    void wire_events();
    void wire_keys_and_row_menu();
    void fit_frame();
    [[nodiscard]] QPoint centred_top_left() const;

    QLineEdit* 编辑框1 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QPushButton* 按钮4 = nullptr;
    QLabel* 透明标签3 = nullptr;
    QLabel* 标签1 = nullptr;
    QLineEdit* 编辑框2 = nullptr;
    QLabel* 透明标签1 = nullptr;
    ResultView* 超级列表框1 = nullptr;
    PressableLabel* 透明标签2 = nullptr;
    QPushButton* 按钮3 = nullptr;
    QPushButton* 按钮2 = nullptr;
    Banner* 图片框10 = nullptr;
    ResultModel* results_ = nullptr;
    RowMenu* row_menu_ = nullptr;
    KeywordMenu* keyword_menu_ = nullptr;
    KeywordCompleter* keyword_completer_ = nullptr;
    // What the caption names: the site definition in use, and the address
    // that served the list (show_site).
    QString site_in_use_;
    QString served_by_;

    bool shown_centred_ = false;
    bool frame_fitted_ = false;
};
