// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/link_uri.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(LinkUri, WhatAUriMustEncodeIsEncodedAndNothingIsLost) {
    const struct {
        const char* name;
        const char* link;  // UTF-8
        const char* uri;
    } cases[] = {
        {"a name with a space and Chinese", "magnet:?xt=urn:btih:ABC&dn=功夫 2",
         "magnet:?xt=urn:btih:ABC&dn=%E5%8A%9F%E5%A4%AB%202"},
        {"escapes already there stay", "magnet:?xt=urn:btih:ABC&dn=%E5%8A%9F%202",
         "magnet:?xt=urn:btih:ABC&dn=%E5%8A%9F%202"},
        {"a lone percent sign", "magnet:?dn=100%", "magnet:?dn=100%25"},
        {"a web address", "http://a.example/d/详情 1.html",
         "http://a.example/d/%E8%AF%A6%E6%83%85%201.html"},
        {"a host no URI can hold stays as written", "http://a b.example/", "http://a b.example/"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(link_uri(QString::fromUtf8(c.link)), QString::fromUtf8(c.uri));
    }
}

}  // namespace
