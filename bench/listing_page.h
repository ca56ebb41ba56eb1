// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <string>

// A result page as index sites lay them out: one table without a tbody, a
// row per result with a category, a title linking to its page, a magnet link,
// a description holding the size, and seeders and leechers; every tenth row
// an advertisement without a magnet. 2,000 results make about 1 MB.
inline std::string listing_page(int results) {
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Search results</title>"
        "</head><body>\n<div id=\"header\"><form action=\"/s/\"><input name=\"q\"></form></div>\n"
        "<table id=\"searchResult\">\n<tr class=\"header\"><th>Type</th><th>Name</th>"
        "<th>SE</th><th>LE</th></tr>\n";
    for (int i = 0; i < results; ++i) {
        const std::string id = std::to_string(1'000'000 + i);
        char hash[41];
        std::snprintf(hash, sizeof hash, "%08x%032x", i * 2654435761U, i);
        if (i % 10 == 9)
            page += "<tr class=\"ad\"><td colspan=\"4\"><a href=\"/ad/" + id +
                    "\">Sponsored: fast downloads</a></td></tr>\n";
        page += "<tr>\n<td class=\"vertTh\"><a href=\"/browse/207\">HD Movies</a></td>\n";
        page += "<td><div class=\"detName\"><a href=\"/torrent/" + id + "/Some.Film." + id +
                "\" class=\"detLink\">Some  Film&nbsp;Title " + id + " 1080p x264</a></div>\n";
        page += "<a href=\"magnet:?xt=urn:btih:" + std::string(hash) + "&amp;dn=Some.Film." + id +
                "\"><img src=\"/img/magnet.gif\"></a>\n";
        page += "<font class=\"detDesc\">Uploaded 03-14&nbsp;2026, Size " +
                std::to_string(i % 9 + 1) + ".4&nbsp;GiB, ULed by <a class=\"detDesc\" " +
                "href=\"/user/u" + std::to_string(i % 37) + "/\">u" + std::to_string(i % 37) +
                "</a></font>\n</td>\n";
        page += "<td align=\"right\">" + std::to_string(i * 7 % 500) +
                "</td>\n<td align=\"right\">" + std::to_string(i * 3 % 90) + "</td>\n</tr>\n";
    }
    return page + "</table>\n<div class=\"pager\"><a href=\"/s/2\">2</a></div>\n</body></html>\n";
}
