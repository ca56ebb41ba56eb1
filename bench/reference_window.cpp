// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// What Qt alone needs to show the program's window: the same twelve controls
// at the same places, with the same texts, fonts, colours and banner
// pictures, and nothing else. No network, no code-page conversions, no
// update check: the texts are Qt strings from the start. The floor that the
// program's own start-up and memory are measured against.
//
// Built with CHENGLAN_DEPENDENCY_FLOOR, it first does what any program on
// libcurl and ICU pays before its window: libcurl's global set-up (which
// sets up its TLS library too) and one code-page converter opened from ICU's
// data. The program is measured against that floor.

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "app/banner.h"
#include "app/fonts.h"
#include "app/pressable_label.h"
#include "app/result_view.h"

#ifdef CHENGLAN_DEPENDENCY_FLOOR
#include <curl/curl.h>
#include <unicode/ucnv.h>
#endif

namespace {

#ifdef CHENGLAN_DEPENDENCY_FLOOR
// The converter stays open for the process's life, as a program's would.
void take_up_dependencies() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) std::abort();
    UErrorCode status = U_ZERO_ERROR;
    if (ucnv_open("windows-936-2000", &status) == nullptr || U_FAILURE(status)) std::abort();
}
#endif

constexpr int outer_width = 516;
constexpr int outer_height = 587;
constexpr Qt::Alignment left_middle = Qt::AlignLeft | Qt::AlignVCenter;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

template <class Widget>
Widget* place(Widget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPalette recoloured(QPalette colours, QPalette::ColorRole role, const QColor& value) {
    colours.setColor(role, value);
    return colours;
}

QLabel* transparent_label(QLabel* label, Qt::Alignment alignment) {
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setAutoFillBackground(false);
    label->setPalette(recoloured(label->palette(), QPalette::WindowText, Qt::red));
    return label;
}

QLineEdit* edit_box(QLineEdit* edit, Qt::Alignment alignment) {
    edit->setAlignment(alignment);
    edit->setPalette(recoloured(edit->palette(), QPalette::Base, Qt::white));
    return edit;
}

QPushButton* button(QWidget* parent, const char* caption) {
    auto* made = new QPushButton(text(caption), parent);
    made->setAutoDefault(false);
    return made;
}

QFont font(const char* family, int pixel_height, bool underline = false) {
    QFont made(text(family));
    made.setPixelSize(pixel_height);
    made.setUnderline(underline);
    return made;
}

void add_controls(QWidget& window, QStandardItemModel& rows) {
    place(
        transparent_label(new QLabel(text("请配合，讯雷、QQ旋风等下载工具"), &window), left_middle),
        144, 16, 232, 24);
    auto* keyword =
        place(edit_box(new QLineEdit(text("功夫2"), &window), Qt::AlignCenter), 95, 56, 240, 32);
    keyword->setFont(font("微软雅黑", 16));
    place(button(&window, "搜  索"), 351, 56, 80, 32);
    place(button(&window, "按钮"), 440, 64, 48, 24)->hide();
    place(new QLabel(text("新版下载地址："), &window), 24, 112, 80, 24)->hide();
    place(edit_box(new QLineEdit(&window), left_middle), 112, 112, 376, 24)->hide();
    place(transparent_label(new QLabel(&window), Qt::AlignCenter), 123, 120, 232, 24);

    rows.setHorizontalHeaderLabels({text("标题"), text("下站地址")});
    auto* list = place(new ResultView(&window), 16, 177, 480, 280);
    list->setModel(&rows);
    for (int column = 0; column < 2; ++column) list->horizontalHeader()->resizeSection(column, 200);

    auto* add_page =
        place(transparent_label(new PressableLabel(text("如果搜索后没有结果请点此"), &window),
                                left_middle),
              16, 472, 184, 32);
    add_page->setFont(font("宋体", 12, true));
    place(button(&window, "下一页"), 309, 470, 80, 32);
    place(button(&window, "加入下一页"), 400, 470, 80, 32);
    place(new Banner(&window), -8, 512, 520, 40);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef CHENGLAN_DEPENDENCY_FLOOR
    take_up_dependencies();
#endif
    Q_INIT_RESOURCE(chenglan);
    QApplication application(argc, argv);
    substitute_windows_fonts();

    QWidget window;
    window.setWindowTitle(text("澄岚—http://www.chenglan.example/"));
    window.setWindowIcon(QIcon(QStringLiteral(":/chenglan/icon.png")));
    window.setPalette(
        recoloured(window.palette(), QPalette::Window, window.palette().color(QPalette::Button)));
    window.setAutoFillBackground(true);
    window.resize(outer_width, outer_height);
    QStandardItemModel rows(0, 2);
    add_controls(window, rows);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - outer_width) / 2,
                    area.y() + (area.height() - outer_height) / 2);
    }
    window.show();
    // As the program does: the whole window, frame included, keeps the size.
    const QMargins frame = window.windowHandle()->frameMargins();
    if (!frame.isNull()) {
        window.resize(outer_width - frame.left() - frame.right(),
                      outer_height - frame.top() - frame.bottom());
    }
    return application.exec();
}
