// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/html_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/codepage.h"
#include "text_printer.h"

namespace {

TEST(HtmlAsShown, ReadsATitleAsABrowserShowsIt) {
    struct Case {
        const char* name;
        Text html;
        Text shown;
    };
    const std::vector<Case> cases = {
        {"plain title unchanged", gbk("功夫2 第1页第2条"), gbk("功夫2 第1页第2条")},
        {"bold keyword", gbk("<b>功夫</b>2 第1页第2条"), gbk("功夫2 第1页第2条")},
        {"tag with attributes", gbk("<span class=\"hl\">功夫</span>2"), gbk("功夫2")},
        {"references", gbk("功夫2 &amp; 少林 &quot;导演剪辑版&quot;"),
         gbk("功夫2 & 少林 \"导演剪辑版\"")},
        {"escaped tag stays text", "&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
        {"comment left out", "a<!-- b -->c", "ac"},
        {"runs of white space", "a \t\r\n\fb  c", "a b c"},
        {"space from a reference collapses too", "a&#10; &#32;b", "a b"},
        // GBK has no no-break space: each is a plain space that never
        // collapses, as a browser shows each one.
        {"two no-break spaces stay two", gbk("功夫&nbsp;&nbsp;2"), gbk("功夫  2")},
        {"a blank before a no-break space collapses, the no-break space stays", "a&#10; &nbsp;b",
         "a  b"},
        {"a no-break space by every name", "a&NonBreakingSpace;&#xA0;&#160;&nbsp b", "a     b"},
        {"no-break spaces at the ends stay", "&nbsp; x &nbsp;", "  x  "},
        {"ends trimmed", gbk("  \t功夫\n "), gbk("功夫")},
        {"full-width spaces at the ends", gbk("　功 夫　"), gbk("功 夫")},
        {"full-width space inside stays", gbk("功　夫"), gbk("功　夫")},
        {"space left by a tag at an end", "<b> x </b>", "x"},
        {"less-than that opens no tag", "1 < 2 <3", "1 < 2 <3"},
        {"tag that never closes stays", "a <b c", "a <b c"},
        {"only tags", "<b></b>", ""},
        {"GBK trail bytes near markup untouched", gbk("<i>夫</i>&gt;功"), gbk("夫>功")},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(html_as_shown(c.html), c.shown) << c.name;
}

}  // namespace
