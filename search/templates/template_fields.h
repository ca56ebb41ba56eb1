// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/templates/template_value.h"

// The values a template may read by name; any other name is refused when the
// template is parsed.
enum class FieldName {
    keywords,        // .Keywords
    query_keywords,  // .Query.Keywords
    config,          // .Config.NAME
    result,          // .Result.NAME
    categories,      // .Categories
    today_year,      // .Today.Year
    truth,           // .True
    falsehood,       // .False
    page,            // .Query.Page
    offset,          // .Query.Offset
    limit,           // .Query.Limit
};

struct FieldRef {
    FieldName name = FieldName::keywords;
    // The NAME of .Config.NAME and .Result.NAME.
    std::string key;
};

// The field a path as written names (".Config.sort"), or nullopt when it
// names none of ours.
[[nodiscard]] std::optional<FieldRef> field_from_path(std::string_view path);

[[nodiscard]] bool is_paging(FieldName name);

// The field's value in `values`. One the search does not have (a setting or
// a row's field not there) is nothing, which prints as the empty text: the
// definition format reads such values as null, where Go would print
// "<no value>" for a missing key.
[[nodiscard]] Value read_field(const FieldRef& field, const TemplateValues& values);
