// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/page_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FindPageCharset, FindsItWhereBrowsersLook) {
    struct Case {
        const char* name;
        std::string content_type;
        std::string body;
        std::string charset;
        std::string unknown_label;
    };
    const std::string gbk_meta = "<html><head><meta charset=\"gbk\"></head>";
    const std::vector<Case> cases = {
        {"nothing named", "text/html", "<html><body>x</body></html>", "UTF-8", ""},
        {"no header at all", "", "", "UTF-8", ""},
        {"header", "text/html; charset=gbk", "", "windows-936-2000", ""},
        {"header, quoted, any case", "text/html;CHARSET=\"GB18030\"", "", "gb18030", ""},
        {"header with more parameters", "text/html; q=1; charset=big5 ;x=y", "", "windows-950-2000",
         ""},
        {"header before meta", "text/html; charset=utf-8", gbk_meta, "UTF-8", ""},
        {"byte-order mark before header", "text/html; charset=gbk", "\xEF\xBB\xBF<p>", "UTF-8", ""},
        {"UTF-8 mark behind a Latin-1 header", "text/html; charset=iso-8859-1",
         "\xEF\xBB\xBF<p>\xE5\x8A\x9F", "UTF-8", ""},
        {"UTF-16 mark behind a Latin-1 header", "text/html; charset=iso-8859-1",
         std::string("\xFF\xFE<\0", 4), "UTF-16LE", ""},
        {"big-endian mark behind a GBK header", "text/html; charset=gbk",
         std::string("\xFE\xFF\0<", 4), "UTF-16BE", ""},
        {"a mark leaves an unknown header label unread", "text/html; charset=no-such",
         "\xEF\xBB\xBF<p>", "UTF-8", ""},
        {"byte-order mark before meta", "text/html", "\xEF\xBB\xBF" + gbk_meta, "UTF-8", ""},
        {"UTF-16 byte-order mark", "", std::string("\xFF\xFE<\0", 4), "UTF-16LE", ""},
        {"big-endian byte-order mark", "", std::string("\xFE\xFF\0<", 4), "UTF-16BE", ""},
        {"bare utf-16 in the header is little-endian", "text/html; charset=utf-16", "", "UTF-16LE",
         ""},
        {"ucs-2 in the header is little-endian too", "text/html; charset=ucs-2", "", "UTF-16LE",
         ""},
        {"utf-16be in the header", "text/html; charset=utf-16be", "", "UTF-16BE", ""},
        {"the mark tells the header's UTF-16 its byte order", "text/html; charset=utf-16",
         std::string("\xFE\xFF\0<", 4), "UTF-16BE", ""},
        {"even against the header's own", "text/html; charset=utf-16be", "\xFF\xFE<", "UTF-16LE",
         ""},
        {"meta charset", "text/html", gbk_meta, "windows-936-2000", ""},
        {"meta charset unquoted", "", "<META CHARSET=GB2312>", "windows-936-2000", ""},
        {"meta http-equiv", "",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">",
         "windows-936-2000", ""},
        {"meta content without http-equiv", "", "<meta content=\"text/html; charset=gbk\">",
         "UTF-8", ""},
        {"meta after attributes of its own", "", "<meta name=x charset='big5' />",
         "windows-950-2000", ""},
        {"meta naming UTF-16 means UTF-8", "", "<meta charset=utf-16le>", "UTF-8", ""},
        {"Latin-1 read as windows-1252", "text/html; charset=ISO-8859-1", "", "windows-1252", ""},
        {"meta in a comment", "", "<!-- <meta charset=gbk> --><p>", "UTF-8", ""},
        {"meta in another tag's attribute", "", "<a title='<meta charset=gbk>'>", "UTF-8", ""},
        {"meta past the first 1024 bytes", "", std::string(1024, ' ') + "<meta charset=gbk>",
         "UTF-8", ""},
        {"meta whose > is the 1024th byte", "", std::string(1006, ' ') + "<meta charset=gbk>",
         "windows-936-2000", ""},
        {"meta that the first 1024 bytes end inside", "",
         std::string(1007, ' ') + "<meta charset=gbk>", "UTF-8", ""},
        {"only the first http-equiv counts", "",
         "<meta http-equiv=refresh http-equiv=content-type content=\"charset=gbk\">", "UTF-8", ""},
        {"only the first content counts", "",
         "<meta http-equiv=content-type content=\"text/html\" content=\"charset=gbk\">", "UTF-8",
         ""},
        {"an empty charset outranks content", "",
         "<meta charset=\"\" http-equiv=content-type content=\"charset=gbk\">", "UTF-8", ""},
        {"unknown header label passed over", "text/html; charset=no-such", gbk_meta,
         "windows-936-2000", "no-such"},
        {"unknown labels only", "", "<meta charset=\"x-nothing\">", "UTF-8", "x-nothing"},
        {"empty label", "text/html; charset=", "", "UTF-8", ""},
    };
    for (const Case& c : cases) {
        const PageCharset found = find_page_charset(c.content_type, c.body);
        EXPECT_EQ(found.name, c.charset) << c.name;
        EXPECT_EQ(found.unknown_label, c.unknown_label) << c.name;
    }
}

TEST(PageAsUtf8, ReadsThePageInItsCharset) {
    const auto read = [](std::string_view content_type, std::string_view body) {
        return page_as_utf8(body, find_page_charset(content_type, body));
    };
    // "功夫" in GBK, in GB18030, in Big5 and in UTF-16 with its mark.
    EXPECT_EQ(read("text/html; charset=gbk", "\xB9\xA6\xB7\xF2"), "功夫");
    EXPECT_EQ(read("text/html; charset=gb18030", "\xB9\xA6\xB7\xF2"), "功夫");
    EXPECT_EQ(read("text/html; charset=big5", "\xA5\\\xA4\xD2"), "功夫");
    EXPECT_EQ(read("", std::string_view("\xFF\xFE\x9F\x52\x2B\x59", 6)), "功夫");
    EXPECT_EQ(read("text/html; charset=windows-1252", "caf\xE9 \x80"), "café €");
    // What the charset cannot read becomes U+FFFD, and the rest is read on.
    EXPECT_EQ(read("text/html; charset=gbk", "a\x81 b\xB9"), "a\xEF\xBF\xBD b\xEF\xBF\xBD");
    // A page in UTF-8 is used as it stands: no copy, no change.
    EXPECT_EQ(read("text/html; charset=utf-8", "\xEF\xBB\xBF\xE5\x8A\x9F\xFF"), std::nullopt);
    EXPECT_EQ(read("", "plain"), std::nullopt);
}

// "功夫<" in UTF-16 in either byte order, with or without its mark, and read
// whichever way the page names its charset: the mark is left out.
TEST(PageAsUtf8, ReadsUtf16InEitherByteOrderWithoutItsMark) {
    const std::string little("\x9F\x52\x2B\x59<\0", 6);
    const std::string big("\x52\x9F\x59\x2B\0<", 6);
    struct Case {
        const char* name;
        const char* content_type;
        std::string body;
    };
    const Case cases[] = {
        {"little-endian mark", "text/html", "\xFF\xFE" + little},
        {"big-endian mark", "text/html", "\xFE\xFF" + big},
        {"little-endian named", "text/html; charset=utf-16le", little},
        {"big-endian named", "text/html; charset=utf-16be", big},
        {"little-endian named, with its mark", "text/html; charset=utf-16le", "\xFF\xFE" + little},
        {"big-endian named, with its mark", "text/html; charset=utf-16be", "\xFE\xFF" + big},
        {"bare utf-16 named", "text/html; charset=utf-16", little},
        {"bare utf-16 named, big-endian mark", "text/html; charset=utf-16", "\xFE\xFF" + big},
        {"little-endian mark behind a Latin-1 header", "text/html; charset=iso-8859-1",
         "\xFF\xFE" + little},
        {"big-endian mark behind a little-endian header", "text/html; charset=utf-16le",
         "\xFE\xFF" + big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageCharset charset = find_page_charset(c.content_type, c.body);
        EXPECT_TRUE(is_utf16(charset)) << charset.name;
        EXPECT_EQ(page_as_utf8(c.body, charset), "功夫<");
    }
}

}  // namespace
