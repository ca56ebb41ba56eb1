// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "search/definitions/site_definition.h"
#include "search/filters/filter_chain.h"
#include "search/filters/row_filter.h"
#include "search/selectors/selector.h"
#include "search/templates/template.h"

// A site definition compiled once, when its file is read: every selector,
// template, filter and regular expression in it parsed then, so that reading
// a page only runs what was compiled, and every refusal found then, naming
// the file and the line. Read-only once made: the threads that read pages
// share it.
namespace reading {

// A chain that changes nothing.
[[nodiscard]] FilterChain no_filters();

// A `case` entry: when `selector` matches within the element read (or it is
// "*", which always does), the field's value is `value`.
struct CompiledCase {
    std::optional<Selector> selector;
    Template value;
};

// What a field, an error message or a download selector reads.
struct CompiledSelection {
    // None: the element it starts from itself.
    std::optional<Selector> selector;
    std::optional<std::string> attribute;
    std::optional<Selector> remove;
    // Stands in place of a selector.
    std::optional<Template> text;
    std::vector<CompiledCase> cases;
    FilterChain filters = no_filters();
    bool optional = false;
    std::optional<Template> default_value;
};

struct CompiledField {
    // The name a template reads it by (.Result.NAME): what the file writes
    // before any "|".
    std::string name;
    CompiledSelection selection;
};

struct CompiledInput {
    std::string name;
    Template value;
};

struct CompiledPath {
    Template path;
    // "get" or "post", or a template that gives one of them.
    Template method;
    std::vector<CompiledInput> inputs;
    bool inherit_inputs = true;
};

struct CompiledHeader {
    std::string name;
    std::vector<Template> values;
};

struct CompiledErrorCheck {
    Selector selector;
    std::optional<CompiledSelection> message;
};

struct CompiledInfohash {
    CompiledSelection hash;
    CompiledSelection title;
};

struct CompiledSite {
    std::string file;
    std::string id;
    std::string name;
    std::string encoding;
    std::vector<std::string> links;
    std::vector<std::string> legacy_links;
    double request_delay = 0;
    // Each setting's default, as templates read it.
    std::vector<std::pair<std::string, std::string>> text_settings;
    std::vector<std::pair<std::string, bool>> checkbox_settings;

    FilterChain keywords_filters = no_filters();
    std::vector<CompiledPath> paths;
    std::vector<CompiledInput> inputs;
    bool ignore_blank_inputs = false;
    std::vector<CompiledHeader> headers;

    Selector rows = std::get<Selector>(Selector::parse("*"));
    int rows_after = 0;
    std::optional<Selector> rows_remove;
    RowFilter row_filter;
    // The fields a row is read for, in the order written: those the program
    // shows or follows (title, details, download, magnet, infohash), those
    // their templates read, and those that remove something before them.
    std::vector<CompiledField> fields;
    std::vector<CompiledErrorCheck> errors;

    std::vector<CompiledSelection> download_selectors;
    std::optional<CompiledInfohash> download_infohash;

    // Whether a template asks for a page of results (.Query.Page,
    // .Query.Offset or .Query.Limit): without, the site has one page.
    bool pages = false;
};

// `site`, read from `file`, compiled; or one line "FILE:LINE: reason".
[[nodiscard]] std::variant<CompiledSite, std::string> compile_site(
    const definitions::SiteDefinition& site, std::string_view file);

}  // namespace reading
