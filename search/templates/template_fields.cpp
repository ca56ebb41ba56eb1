// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_fields.h"

#include <array>
#include <utility>

#include "search/templates/template.h"

namespace {

struct NamedField {
    std::string_view path;
    FieldName name;
};

constexpr std::array<NamedField, 9> whole_paths = {{
    {".Keywords", FieldName::keywords},
    {".Query.Keywords", FieldName::query_keywords},
    {".Categories", FieldName::categories},
    {".Today.Year", FieldName::today_year},
    {".True", FieldName::truth},
    {".False", FieldName::falsehood},
    {".Query.Page", FieldName::page},
    {".Query.Offset", FieldName::offset},
    {".Query.Limit", FieldName::limit},
}};

constexpr std::array<NamedField, 2> keyed_paths = {{
    {".Config.", FieldName::config},
    {".Result.", FieldName::result},
}};

// What .True holds, in the definition format's words: "True".
constexpr std::string_view true_text = "True";

[[nodiscard]] Value text_or_nothing(const std::map<std::string, std::string, std::less<>>& texts,
                                    std::string_view key) {
    const auto found = texts.find(key);
    return found == texts.end() ? Value{} : text_value(found->second);
}

[[nodiscard]] Value config_value(const TemplateValues& values, std::string_view key) {
    const auto box = values.checkboxes.find(key);
    if (box == values.checkboxes.end()) return text_or_nothing(values.config, key);
    return box->second ? text_value(std::string(true_text)) : Value{};
}

}  // namespace

std::optional<FieldRef> field_from_path(std::string_view path) {
    for (const NamedField& field : whole_paths) {
        if (path == field.path) return FieldRef{field.name, {}};
    }
    for (const NamedField& field : keyed_paths) {
        if (!path.starts_with(field.path)) continue;
        const std::string_view key = path.substr(field.path.size());
        if (key.empty() || key.find('.') != std::string_view::npos) return std::nullopt;
        return FieldRef{field.name, std::string(key)};
    }
    return std::nullopt;
}

bool is_paging(FieldName name) {
    return name == FieldName::page || name == FieldName::offset || name == FieldName::limit;
}

Value read_field(const FieldRef& field, const TemplateValues& values) {
    switch (field.name) {
        case FieldName::keywords:
            return text_value(values.keywords);
        case FieldName::query_keywords:
            return text_value(values.query_keywords.value_or(values.keywords));
        case FieldName::config:
            return config_value(values, field.key);
        case FieldName::result:
            return text_or_nothing(values.result, field.key);
        case FieldName::categories: {
            Value list;
            list.kind = Value::Kind::list;
            list.list = &values.categories;
            return list;
        }
        case FieldName::today_year:
            return number_value(values.year);
        case FieldName::truth:
            return text_value(std::string(true_text));
        case FieldName::falsehood:
            return {};
        case FieldName::page:
            return number_value(values.page);
        case FieldName::offset:
            return number_value(values.offset);
        case FieldName::limit:
            return number_value(values.limit);
    }
    return {};
}
