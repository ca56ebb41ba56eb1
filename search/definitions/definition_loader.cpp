// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/definition_loader.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/exceptions.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "search/addresses.h"
#include "search/definitions/definition_parts.h"
#include "search/definitions/refusal_line.h"
#include "search/definitions/yaml_tree.h"
#include "search/shown_text.h"
#include "search/whole_file.h"

namespace definitions {

namespace {

// A second between two requests is what most sites ask; an hour is more than
// any search would wait for.
constexpr double longest_request_delay = 3600;

bool is_one_word(std::string_view id) {
    return !id.empty() && std::none_of(id.begin(), id.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

std::vector<Written> read_links(YamlReader& reader, const Entry& entry) {
    std::vector<Written> links;
    for (const YamlNode* node : reader.items(*entry.value, entry.key)) {
        Written link = reader.written(*node, entry.key);
        if (!addresses::is_web_address(link.text)) {
            refuse(link.line, entry.key + ": " + addresses::not_an_address(link.text));
        }
        links.push_back(std::move(link));
    }
    return links;
}

Setting read_setting(YamlReader& reader, const YamlNode& node, const std::string& where) {
    Setting setting;
    setting.line = std::max(node.line, 1);
    for (const Entry& entry : reader.entries(node, where, keys::setting(), Unknown::refused)) {
        const std::string at = where + "." + entry.key;
        if (entry.key == "name") {
            setting.name = reader.text(*entry.value, at);
        } else if (entry.key == "type") {
            setting.type = lower(reader.text(*entry.value, at));
        } else if (entry.key == "label") {
            setting.label = reader.text(*entry.value, at);
        } else if (entry.key == "default") {
            setting.default_value = reader.written(*entry.value, at);
        } else if (entry.key == "options") {
            for (const Entry& option : reader.named_entries(*entry.value, at)) {
                setting.options.push_back(
                    {option.key, reader.text(*option.value, at + "." + option.key)});
            }
        }
    }
    if (setting.name.empty()) refuse(setting.line, where + ": a setting without a name");
    const std::string& type = setting.type;
    if (type == "multi-select") {
        refuse(setting.line,
               where + ": a multi-select setting is not built: templates would read a list");
    }
    if (type != "text" && type != "password" && type != "checkbox" && type != "select" &&
        !type.starts_with("info")) {
        refuse(setting.line, where + ": " + shown_text::quoted(type) +
                                 " is not a type of setting this program knows");
    }
    return setting;
}

std::vector<Setting> read_settings(YamlReader& reader, const Entry& entry) {
    std::vector<Setting> settings;
    const std::vector<const YamlNode*> list = reader.items(*entry.value, entry.key);
    for (std::size_t index = 0; index < list.size(); ++index) {
        settings.push_back(read_setting(reader, *list[index], at_index(entry.key, index)));
    }
    return settings;
}

bool has_field(const Search& search, std::string_view name) {
    return std::any_of(search.fields.begin(), search.fields.end(), [&](const Field& field) {
        return std::string_view(field.name).substr(0, field.name.find('|')) == name;
    });
}

// A result must lead to a magnet link or a .torrent: in its row, or on the
// page a download block reads.
void check_link(const SiteDefinition& site) {
    const Search& search = site.search;
    if (has_field(search, "download") || has_field(search, "magnet") ||
        has_field(search, "infohash")) {
        return;
    }
    const bool download_block =
        site.download && (!site.download->selectors.empty() || site.download->infohash);
    if (download_block && has_field(search, "details")) return;
    refuse(search.line,
           "search.fields: no field leads to a link (download, magnet or infohash, or "
           "details with a download block)");
}

// The top of the file, after its id and name were taken.
void read_top(YamlReader& reader, const std::vector<Entry>& entries, SiteDefinition& site) {
    const Entry* search = nullptr;
    for (const Entry& entry : entries) {
        const std::string& key = entry.key;
        if (key == "description") {
            site.description = reader.text(*entry.value, key);
        } else if (key == "language") {
            site.language = reader.text(*entry.value, key);
        } else if (key == "type") {
            site.type = reader.text(*entry.value, key);
        } else if (key == "encoding") {
            site.encoding = reader.text(*entry.value, key);
        } else if (key == "links") {
            site.links = read_links(reader, entry);
        } else if (key == "legacylinks") {
            site.legacy_links = read_links(reader, entry);
        } else if (key == "requestDelay") {
            site.request_delay = reader.number(*entry.value, key, 0, longest_request_delay);
        } else if (key == "settings") {
            site.settings = read_settings(reader, entry);
        } else if (key == "search") {
            search = &entry;
            site.search = read_search(reader, entry);
        } else if (key == "download") {
            site.download = read_download(reader, entry);
        } else if (key == "protocol" && lower(reader.text(*entry.value, key)) != "torrent") {
            refuse(entry.line, "protocol: " + shown_text::quoted(reader.text(*entry.value, key)) +
                                   ": this program finds torrents only");
        }
    }
    if (site.links.empty()) refuse(1, "no links: the site's address is not given");
    if (search == nullptr) refuse(1, "no search block");
    check_link(site);
}

std::string scalar_at(YamlReader& reader, const std::vector<Entry>& entries, std::string_view key) {
    const Entry* entry = find_entry(entries, key);
    return entry != nullptr && entry->value->is_scalar() ? reader.text(*entry->value, key)
                                                         : std::string();
}

// Reads the top, filling in the id and name first so that even a refused
// file is listed by them.
SiteDefinition read_definition(const YamlNode& root, Reading& reading) {
    YamlReader reader(most_nodes_visited);
    if (!root.is_map())
        refuse(std::max(root.line, 1), "not a site definition: the file is no map of keys");
    const std::vector<Entry> entries = reader.named_entries(root, "");
    SiteDefinition site;
    site.id = scalar_at(reader, entries, "id");
    site.name = scalar_at(reader, entries, "name");
    reading.id = site.id;
    reading.name = site.name.empty() ? site.id : site.name;
    const Entry* id = find_entry(entries, "id");
    if (id == nullptr) refuse(1, "no id");
    if (!id->value->is_scalar()) refuse(id->line, "id must be text");
    if (!is_one_word(site.id))
        refuse(id->line, "id: " + shown_text::quoted(site.id) + " is not one word");
    if (site.name.empty()) site.name = site.id;
    reader.check_keys(entries, "", keys::top(), Unknown::ignored);
    read_top(reader, entries, site);
    return site;
}

}  // namespace

Reading load_definition(std::string_view file_name, std::string_view bytes) {
    Reading reading;
    reading.file = file_name;
    if (bytes.size() > largest_file) {
        reading.outcome = refusal_line(file_name, 0, "larger than 1 MiB");
        return reading;
    }
    try {
        const YamlTree tree(bytes);
        const std::vector<const YamlNode*>& documents = tree.documents();
        if (documents.empty()) refuse(0, "empty: no site definition in the file");
        if (documents.size() > 1) refuse(documents[1]->line, "a second YAML document in the file");
        reading.outcome = read_definition(*documents.front(), reading);
    } catch (const Refused& refused) {
        reading.outcome = refusal_line(file_name, refused.line, refused.reason);
    } catch (const YAML::DeepRecursion& error) {
        // yaml-cpp's own guard, which says only "bad file".
        reading.outcome = refusal_line(
            file_name, error.mark.line + 1,
            "not valid YAML: nested deeper than " + std::to_string(error.depth() - 1) + " levels");
    } catch (const YAML::Exception& error) {
        const int line = error.mark.is_null() ? 0 : error.mark.line + 1;
        reading.outcome = refusal_line(file_name, line, "not valid YAML: " + error.msg);
    } catch (const std::exception& error) {
        reading.outcome =
            refusal_line(file_name, 0, std::string("cannot be read: ") + error.what());
    }
    return reading;
}

Reading load_definition_file(const std::string& path) {
    const whole_file::Contents contents = whole_file::read(path, largest_file);
    if (contents.error == 0 && !contents.too_large && !contents.not_a_file) {
        return load_definition(path, contents.bytes);
    }
    Reading reading;
    reading.file = path;
    std::string reason = contents.too_large    ? "larger than 1 MiB"
                         : contents.not_a_file ? "not a file"
                                               : "cannot be read: " + error_text(contents.error);
    reading.outcome = refusal_line(path, 0, reason);
    return reading;
}

}  // namespace definitions
