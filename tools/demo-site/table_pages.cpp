// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table_pages.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "html_escape.h"
#include "text/charset_encoding.h"

namespace table_pages {
namespace {

constexpr std::string_view search_path = "/table/search";
constexpr std::string_view item_path = "/table/item/";
constexpr std::string_view detail_keyword_prefix = "详情";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

// A query component as forms send it: "+" for a space, "%XX" for a byte.
std::string form_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The value of `name` in the query of `target`; nothing when it is missing.
std::optional<std::string> query_value(std::string_view target, std::string_view name) {
    const auto question = target.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        if (pair.substr(0, equals) == name) {
            return equals == std::string_view::npos ? std::string()
                                                    : form_decode(pair.substr(equals + 1));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

// Forty hexadecimal digits that differ for every result.
std::string info_hash(int number) {
    std::string hash = "d3e0" + std::to_string(number);
    while (hash.size() < 40) hash += 'a';
    return hash;
}

std::string magnet_link(int number, std::string_view name) {
    return "magnet:?xt=urn:btih:" + info_hash(number) + "&dn=" + form_encoded(name);
}

std::string result_name(std::string_view keyword, int number) {
    return std::string(keyword) + " 演示表格 第" + std::to_string(number) + "部";
}

std::string head(std::string_view title) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + html_escape(title) +
           "</title></head>\n<body>\n";
}

// One result: its row, with the title cut by a line break and marked in
// bold as sites write them, and the row of notes that belongs to it.
std::string result_rows(std::string_view keyword, int number, bool magnet_in_row) {
    const std::string name = result_name(keyword, number);
    std::string row = "<tr class=\"result\">\n  <td class=\"name\"><a href=\"item/" +
                      std::to_string(number) + "?from=search&amp;k=" + form_encoded(keyword) +
                      "\" title=\"" + html_escape(name) + "\"><b>" + html_escape(keyword) +
                      "</b>\n    演示表格 第" + std::to_string(number) + "部</a></td>\n";
    row += "  <td class=\"size\">" + std::to_string(100 + number) + " MB</td>\n";
    row += "  <td class=\"links\">";
    if (magnet_in_row) {
        row +=
            "<a class=\"magnet\" href=\"" + html_escape(magnet_link(number, name)) + "\">磁力</a>";
    } else {
        row += "<a class=\"page\" href=\"item/" + std::to_string(number) + "\">详情</a>";
    }
    row += "</td>\n</tr>\n<tr class=\"notes\"><td colspan=\"3\">做种 " +
           std::to_string(number % 7) + " · 下载 " + std::to_string(number * 3) + "</td></tr>\n";
    return row;
}

std::string result_page(std::string_view keyword, int page) {
    std::string out = head(std::string(keyword) + " - 演示表格站");
    out += "<div class=\"pager\">第 " + std::to_string(page) + " 页</div>\n";
    if (page < 1 || page > result_pages || keyword.empty()) {
        return out + "<p class=\"empty\">没有找到结果</p>\n</body></html>\n";
    }
    const bool magnet_in_row = !std::string_view(keyword).starts_with(detail_keyword_prefix);
    // No <tbody>: the browser, and the program, insert it.
    out += "<table class=\"results\">\n<tr><th>名称</th><th>大小</th><th>链接</th></tr>\n";
    for (int index = 0; index < results_per_page; ++index) {
        out += result_rows(keyword, (page - 1) * results_per_page + index + 1, magnet_in_row);
    }
    return out + "</table>\n</body></html>\n";
}

std::string detail_page(int number) {
    const std::string name = "演示表格 第" + std::to_string(number) + "部";
    std::string out = head(name);
    out += "<h1>" + html_escape(name) + "</h1>\n<dl><dt>特征码</dt><dd class=\"hash\">" +
           info_hash(number) + "</dd></dl>\n";
    out += "<p><a class=\"magnet\" href=\"" + html_escape(magnet_link(number, name)) +
           "\">磁力链接</a></p>\n";
    return out + "</body></html>\n";
}

}  // namespace

std::string search_target(std::string_view keyword, int page) {
    return std::string(search_path) + "?q=" + form_encoded(keyword) +
           "&page=" + std::to_string(page);
}

std::string page_for(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == search_path) {
        const std::string page = query_value(target, "page").value_or("1");
        return result_page(query_value(target, "q").value_or(""), std::atoi(page.c_str()));
    }
    if (path.starts_with(item_path)) {
        const std::string_view number = path.substr(item_path.size());
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos ||
            number.size() > 6) {
            return {};
        }
        return detail_page(std::atoi(std::string(number).c_str()));
    }
    return {};
}

}  // namespace table_pages
