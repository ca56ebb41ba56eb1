// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

// A result page of `results` results with Chinese titles and percent-escaped
// hrefs, each followed by a comment of `padding` bytes, as real pages carry
// markup between their results.
inline std::string synthetic_result_page(int results, std::size_t padding) {
    std::string page = "<!DOCTYPE html>\r\n<html><body><ul>";
    const std::string filler(padding, 'x');
    // One anchor more than the results: the last is followed by "</ul>" and
    // is not a result.
    for (int i = 0; i <= results; ++i) {
        page += "<li><a href=\"http://127.0.0.1/d/%E5%8A%9F" + std::to_string(i) +
                ".html\">功夫2 高清 第" + std::to_string(i) + "部</a></li>";
        page += i < results ? "<li>" : "</ul>";
        page += "\r\n<!-- " + filler + " -->\r\n";
    }
    return page + "</body></html>\r\n";
}
