// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFontMetrics>
#include <QLabel>

#include "app/qt_text.h"
#include "search/texts.h"
#include "window_fixture.h"

namespace {

using StatusLabelTest = WindowFixture;

// The label keeps its place and size whatever it shows, and centres its
// text: a status wider than the label loses both its ends.
TEST_F(StatusLabelTest, EveryStatusShowsWholeInTheLabel) {
    const auto* label = find<QLabel>(u"透明标签1");
    ASSERT_NE(label, nullptr);
    const int room = label->contentsRect().width();
    const std::vector<Text> statuses = every_status_at_its_longest();
    ASSERT_FALSE(statuses.empty());
    for (const Text& status : statuses) {
        operations.view().show_status(status);
        const QString shown = label->text();
        ASSERT_EQ(shown, to_qstring(status));
        const int width = QFontMetrics(label->font()).horizontalAdvance(shown);
        EXPECT_LE(width, room) << shown.toStdString() << " is " << width << " pixels wide";
    }
}

}  // namespace
