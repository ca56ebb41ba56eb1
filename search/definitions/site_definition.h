// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search/filters/written_filter.h"

// A site definition as its file writes it. Selectors, templates and filters
// stay text here, each with the line it stands on (from 1), so that whoever
// compiles them later can refuse the file by its line; everything else the
// file could get wrong has been refused when it was read.
namespace definitions {

// A value as written, and its line; an empty text with line 0 when the file
// does not write it.
struct Written {
    std::string text;
    int line = 0;

    [[nodiscard]] bool given() const { return line != 0; }
};

// One `case` entry: when `selector` matches within the row, the value.
struct Case {
    Written selector;
    Written value;
};

// What a field, an error message or a download selector reads from a page.
// Without a selector the element itself is read; `text` is a template used
// in place of a selector.
struct Selection {
    Written selector;
    Written attribute;
    Written remove;
    std::vector<WrittenFilter> filters;
    Written text;
    bool optional = false;
    Written default_value;
    std::vector<Case> cases;
    // download: read from the page of the `before` request, not the row's.
    bool use_before_response = false;
    int line = 0;
};

// A field of a result row, by the name the file gives it (a name may carry a
// modifier after "|", kept as written).
struct Field {
    std::string name;
    Selection selection;
};

// A request parameter: name and template, in the order written.
struct Input {
    std::string name;
    Written value;
};

// A header sent with the search: one name, one or several values.
struct Header {
    std::string name;
    std::vector<Written> values;
    int line = 0;
};

// When `selector` matches the answer, the site said no; `message` reads what
// it said (an empty Selection with line 0 when the file gives none).
struct ErrorCheck {
    Written selector;
    Selection message;
    int line = 0;
};

struct SearchPath {
    // Templates, relative to the link in use; `method` is "get" or "post", or
    // a template that chooses.
    Written path;
    Written method;
    std::vector<Input> inputs;
    bool inherit_inputs = true;
    bool follow_redirect = false;
    int line = 0;
};

struct Rows {
    Written selector;
    // How many of the following matches belong to the row before.
    int after = 0;
    Written remove;
    std::vector<WrittenFilter> filters;
    int line = 0;
};

struct Search {
    std::vector<SearchPath> paths;
    std::vector<Input> inputs;
    std::vector<WrittenFilter> keywords_filters;
    std::vector<Header> headers;
    Rows rows;
    std::vector<Field> fields;
    std::vector<ErrorCheck> errors;
    // Leave out inputs whose value comes out empty.
    bool ignore_blank_inputs = false;
    int line = 0;
};

// A request made before the download page is read.
struct Before {
    Written path;
    Written method;
    std::vector<Input> inputs;
    // Where the path is read from the page instead, when given.
    std::optional<Selection> path_selector;
    std::string query_separator = "&";
    int line = 0;
};

// A magnet link made from the hash and the title found on the download page.
struct InfohashSelection {
    Selection hash;
    Selection title;
    bool use_before_response = false;
    int line = 0;
};

// What a double-click reads on the result's download (or details) page.
struct Download {
    std::vector<Selection> selectors;
    std::optional<InfohashSelection> infohash;
    std::optional<Before> before;
    std::vector<ErrorCheck> errors;
    int line = 0;
};

struct SettingOption {
    std::string key;
    std::string label;
};

struct Setting {
    std::string name;
    // "text", "password", "checkbox", "select" or "info…".
    std::string type;
    std::string label;
    Written default_value;
    std::vector<SettingOption> options;
    int line = 0;
};

struct SiteDefinition {
    std::string id;
    std::string name;
    std::string description;
    std::string language;
    // "public", "semi-private" or "private", as written.
    std::string type;
    // As written; empty when the file names none.
    std::string encoding;
    // Web addresses, best first.
    std::vector<Written> links;
    std::vector<Written> legacy_links;
    // Seconds to wait between two requests.
    double request_delay = 0;
    std::vector<Setting> settings;
    Search search;
    std::optional<Download> download;
};

}  // namespace definitions
