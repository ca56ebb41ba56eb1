// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template.h"

#include <utility>

#include "search/templates/template_parser.h"
#include "search/templates/template_render.h"
#include "search/templates/template_tree.h"

struct Template::Parsed {
    TemplateTree tree;
};

Template::Template(std::shared_ptr<const Parsed> parsed) : parsed_(std::move(parsed)) {}

std::variant<Template, TemplateRefusal> Template::parse(std::string_view source) {
    auto parsed = parse_template_tree(source);
    if (auto* refusal = std::get_if<TemplateRefusal>(&parsed)) return std::move(*refusal);
    return Template(
        std::make_shared<const Parsed>(Parsed{std::move(std::get<TemplateTree>(parsed))}));
}

std::string Template::render(const TemplateValues& values) const {
    return render_tree(parsed_->tree, values);
}

bool Template::reads_paging() const { return parsed_->tree.reads_paging; }

const std::vector<std::string>& Template::results_read() const {
    return parsed_->tree.results_read;
}

bool Template::is_plain_text() const { return parsed_->tree.plain_text; }
