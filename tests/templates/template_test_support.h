// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "search/templates/template.h"

// The values most rows render with: every kind of value the templates read.
inline TemplateValues sample_values() {
    TemplateValues values;
    values.keywords = "the wire";
    values.query_keywords = "The Wire!";
    values.config = {{"sort", "size"},
                     {"empty", ""},
                     {"sort-by", "seeders"},
                     {"2fa", "123456"},
                     {"text-false", "false"}};
    values.checkboxes = {{"ticked", true}, {"unticked", false}};
    values.result = {{"title", "A Title"}, {"id", "42"}};
    values.categories = {"101", "202"};
    values.year = 2026;
    values.page = 3;
    values.offset = 200;
    values.limit = 100;
    return values;
}

// The parsed template, failing the test with the refusal when there is one.
inline Template parsed(std::string_view source) {
    auto result = Template::parse(source);
    if (const auto* refusal = std::get_if<TemplateRefusal>(&result)) {
        ADD_FAILURE() << "refused " << source << ": line " << refusal->line << ": \""
                      << refusal->construct << "\" " << refusal->reason;
        return std::get<Template>(Template::parse(""));
    }
    return std::get<Template>(std::move(result));
}
