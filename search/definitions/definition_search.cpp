// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "search/definitions/definition_parts.h"
#include "search/shown_text.h"

namespace definitions {

namespace {

// More rows than this belonging to one result is no page anyone writes.
constexpr double most_rows_after = 100;

void read_response(YamlReader& reader, const YamlNode& node, const std::string& where) {
    for (const Entry& entry : reader.entries(node, where, keys::response(), Unknown::refused)) {
        if (entry.key != "type") continue;
        const std::string type = lower(reader.text(*entry.value, where + ".type"));
        if (type == "json" || type == "xml") {
            refuse(entry.line, where + ".type: the site answers in " +
                                   (type == "json" ? std::string("JSON") : std::string("XML")) +
                                   ", and this program reads HTML result pages only");
        }
        if (type != "html" && !type.empty()) {
            std::string reason = where + ".type: ";
            reason += shown_text::quoted(type);
            reason += " is not an answer this program reads";
            refuse(entry.line, reason);
        }
    }
}

SearchPath read_path(YamlReader& reader, const YamlNode& node, const std::string& where) {
    SearchPath path;
    path.line = std::max(node.line, 1);
    path.method = {"get", 0};
    for (const Entry& entry : reader.entries(node, where, keys::path(), Unknown::refused)) {
        const std::string at = where + "." + entry.key;
        if (entry.key == "path") {
            path.path = reader.written(*entry.value, at);
        } else if (entry.key == "method") {
            path.method = read_method(reader, *entry.value, at);
        } else if (entry.key == "inputs") {
            path.inputs = read_inputs(reader, *entry.value, at);
        } else if (entry.key == "inheritinputs") {
            path.inherit_inputs = reader.truth(*entry.value, at);
        } else if (entry.key == "followredirect") {
            path.follow_redirect = reader.truth(*entry.value, at);
        } else if (entry.key == "response") {
            read_response(reader, *entry.value, at);
        }
    }
    if (!path.path.given()) refuse(path.line, where + ": no path");
    return path;
}

std::vector<Header> read_headers(YamlReader& reader, const YamlNode& node,
                                 const std::string& where) {
    std::vector<Header> headers;
    for (const Entry& entry : reader.named_entries(node, where)) {
        const std::string at = where + "." + entry.key;
        Header header{entry.key, {}, entry.line};
        if (entry.value->is_sequence()) {
            for (const YamlNode* value : reader.items(*entry.value, at)) {
                header.values.push_back(reader.written(*value, at));
            }
        } else {
            header.values.push_back(reader.written(*entry.value, at));
        }
        headers.push_back(std::move(header));
    }
    return headers;
}

Rows read_rows(YamlReader& reader, const Entry& rows_entry) {
    const std::string where = "search.rows";
    Rows rows;
    rows.line = rows_entry.line;
    for (const Entry& entry :
         reader.entries(*rows_entry.value, where, keys::rows(), Unknown::refused)) {
        const std::string at = where + "." + entry.key;
        if (entry.key == "selector") {
            rows.selector = reader.written(*entry.value, at);
        } else if (entry.key == "after") {
            const double after = reader.number(*entry.value, at, 0, most_rows_after);
            if (after != std::floor(after)) refuse(entry.line, at + " must be a whole number");
            rows.after = static_cast<int>(after);
        } else if (entry.key == "remove") {
            rows.remove = reader.written(*entry.value, at);
        } else if (entry.key == "filters") {
            rows.filters = reader.filters(*entry.value, at);
        }
    }
    if (rows.selector.text.empty()) refuse(rows.line, where + ": no selector");
    return rows;
}

std::vector<Field> read_fields(YamlReader& reader, const Entry& fields_entry) {
    std::vector<Field> fields;
    for (const Entry& entry : reader.named_entries(*fields_entry.value, "search.fields", true)) {
        const std::string at = "search.fields." + entry.key;
        Selection selection = read_selection(reader, *entry.value, at, keys::field());
        selection.line = entry.line;
        fields.push_back({entry.key, std::move(selection)});
    }
    return fields;
}

// The name a field is known by, without the modifier after "|".
std::string_view plain_name(std::string_view name) { return name.substr(0, name.find('|')); }

void check_required(const Search& search, int line) {
    if (search.paths.empty()) refuse(line, "search: no paths");
    if (search.rows.line == 0) refuse(line, "search: no rows");
    const bool has_title =
        std::any_of(search.fields.begin(), search.fields.end(),
                    [](const Field& field) { return plain_name(field.name) == "title"; });
    if (!has_title) refuse(line, "search.fields: no title field");
}

}  // namespace

Written read_method(YamlReader& reader, const YamlNode& node, std::string_view where) {
    Written method = reader.written(node, where);
    if (method.text.find("{{") != std::string::npos) return method;
    method.text = lower(method.text);
    if (method.text != "get" && method.text != "post") {
        refuse(method.line, std::string(where) + ": " + shown_text::quoted(method.text) +
                                " is neither get nor post");
    }
    return method;
}

std::vector<Input> read_inputs(YamlReader& reader, const YamlNode& node, std::string_view where) {
    std::vector<Input> inputs;
    for (const Entry& entry : reader.named_entries(node, where)) {
        Written value = reader.written(*entry.value, std::string(where) + "." + entry.key);
        inputs.push_back({entry.key, std::move(value)});
    }
    return inputs;
}

std::vector<ErrorCheck> read_errors(YamlReader& reader, const YamlNode& node,
                                    std::string_view where) {
    std::vector<ErrorCheck> errors;
    const std::vector<const YamlNode*> list = reader.items(node, where);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const std::string at = at_index(where, index);
        ErrorCheck error;
        error.line = std::max(list[index]->line, 1);
        for (const Entry& entry :
             reader.entries(*list[index], at, keys::error(), Unknown::refused)) {
            if (entry.key == "selector") {
                error.selector = reader.written(*entry.value, at + ".selector");
            } else if (entry.value->is_map()) {
                error.message =
                    read_selection(reader, *entry.value, at + ".message", keys::field());
            } else {
                // A message written out is a template, as a field's text is.
                error.message.text = reader.written(*entry.value, at + ".message");
                error.message.line = entry.line;
            }
        }
        if (error.selector.text.empty()) refuse(error.line, at + ": no selector");
        errors.push_back(std::move(error));
    }
    return errors;
}

Selection read_selection(YamlReader& reader, const YamlNode& node, std::string_view where,
                         std::span<const KeyRule> rules) {
    Selection selection;
    selection.line = std::max(node.line, 1);
    for (const Entry& entry : reader.entries(node, where, rules, Unknown::refused)) {
        const std::string at = std::string(where) + "." + entry.key;
        if (entry.key == "selector") {
            selection.selector = reader.written(*entry.value, at);
        } else if (entry.key == "attribute") {
            selection.attribute = reader.written(*entry.value, at);
        } else if (entry.key == "remove") {
            selection.remove = reader.written(*entry.value, at);
        } else if (entry.key == "filters") {
            selection.filters = reader.filters(*entry.value, at);
        } else if (entry.key == "text") {
            selection.text = reader.written(*entry.value, at);
        } else if (entry.key == "optional") {
            selection.optional = reader.truth(*entry.value, at);
        } else if (entry.key == "default") {
            selection.default_value = reader.written(*entry.value, at);
        } else if (entry.key == "usebeforeresponse") {
            selection.use_before_response = reader.truth(*entry.value, at);
        } else if (entry.key == "case") {
            for (const Entry& choice : reader.named_entries(*entry.value, at)) {
                selection.cases.push_back({{choice.key, choice.line},
                                           reader.written(*choice.value, at + "." + choice.key)});
            }
        }
    }
    return selection;
}

Search read_search(YamlReader& reader, const Entry& search_entry) {
    Search search;
    search.line = search_entry.line;
    for (const Entry& entry :
         reader.entries(*search_entry.value, "search", keys::search(), Unknown::refused)) {
        const std::string at = "search." + entry.key;
        if (entry.key == "paths") {
            const std::vector<const YamlNode*> paths = reader.items(*entry.value, at);
            for (std::size_t index = 0; index < paths.size(); ++index) {
                search.paths.push_back(read_path(reader, *paths[index], at_index(at, index)));
            }
        } else if (entry.key == "inputs") {
            search.inputs = read_inputs(reader, *entry.value, at);
        } else if (entry.key == "keywordsfilters") {
            search.keywords_filters = reader.filters(*entry.value, at);
        } else if (entry.key == "headers") {
            search.headers = read_headers(reader, *entry.value, at);
        } else if (entry.key == "rows") {
            search.rows = read_rows(reader, entry);
        } else if (entry.key == "fields") {
            search.fields = read_fields(reader, entry);
        } else if (entry.key == "error") {
            search.errors = read_errors(reader, *entry.value, at);
        } else if (entry.key == "ignoreblankinputs") {
            search.ignore_blank_inputs = reader.truth(*entry.value, at);
        }
    }
    check_required(search, search.line);
    return search;
}

}  // namespace definitions
