// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <string>
#include <utility>

#include "search/definitions/definition_parts.h"

namespace definitions {

namespace {

InfohashSelection read_infohash(YamlReader& reader, const Entry& infohash_entry) {
    const std::string where = "download.infohash";
    InfohashSelection infohash;
    infohash.line = infohash_entry.line;
    for (const Entry& entry :
         reader.entries(*infohash_entry.value, where, keys::infohash(), Unknown::refused)) {
        const std::string at = where + "." + entry.key;
        if (entry.key == "hash") {
            infohash.hash = read_selection(reader, *entry.value, at, keys::download_selector());
        } else if (entry.key == "title") {
            infohash.title = read_selection(reader, *entry.value, at, keys::download_selector());
        } else if (entry.key == "usebeforeresponse") {
            infohash.use_before_response = reader.truth(*entry.value, at);
        }
    }
    if (infohash.hash.line == 0) refuse(infohash.line, where + ": no hash");
    if (infohash.title.line == 0) refuse(infohash.line, where + ": no title");
    return infohash;
}

Before read_before(YamlReader& reader, const Entry& before_entry) {
    const std::string where = "download.before";
    Before before;
    before.line = before_entry.line;
    before.method = {"get", 0};
    for (const Entry& entry :
         reader.entries(*before_entry.value, where, keys::before(), Unknown::refused)) {
        const std::string at = where + "." + entry.key;
        if (entry.key == "path") {
            before.path = reader.written(*entry.value, at);
        } else if (entry.key == "method") {
            before.method = read_method(reader, *entry.value, at);
        } else if (entry.key == "inputs") {
            before.inputs = read_inputs(reader, *entry.value, at);
        } else if (entry.key == "pathselector") {
            before.path_selector =
                read_selection(reader, *entry.value, at, keys::download_selector());
        } else if (entry.key == "queryseparator") {
            before.query_separator = reader.text(*entry.value, at);
        }
    }
    if (!before.path.given() && !before.path_selector) refuse(before.line, where + ": no path");
    return before;
}

void check_method(YamlReader& reader, const Entry& entry) {
    const Written method = read_method(reader, *entry.value, "download.method");
    if (method.text != "get") {
        refuse(entry.line,
               "download.method: fetching the download page by " + method.text + " is not built");
    }
}

}  // namespace

Download read_download(YamlReader& reader, const Entry& download_entry) {
    Download download;
    download.line = download_entry.line;
    for (const Entry& entry :
         reader.entries(*download_entry.value, "download", keys::download(), Unknown::refused)) {
        const std::string at = "download." + entry.key;
        if (entry.key == "selectors") {
            const std::vector<const YamlNode*> selectors = reader.items(*entry.value, at);
            for (std::size_t index = 0; index < selectors.size(); ++index) {
                download.selectors.push_back(read_selection(
                    reader, *selectors[index], at_index(at, index), keys::download_selector()));
            }
        } else if (entry.key == "infohash") {
            download.infohash = read_infohash(reader, entry);
        } else if (entry.key == "before") {
            download.before = read_before(reader, entry);
        } else if (entry.key == "error") {
            download.errors = read_errors(reader, *entry.value, at);
        } else if (entry.key == "method") {
            check_method(reader, entry);
        }
    }
    return download;
}

}  // namespace definitions
