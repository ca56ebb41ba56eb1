// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/filter_argument.h"

#include "search/templates/template.h"

std::variant<FilterArgument, std::string> FilterArgument::parse(std::string_view written) {
    FilterArgument argument;
    argument.text_ = std::string(written);
    if (written.find("{{") == std::string_view::npos) return argument;

    auto parsed = Template::parse(written);
    if (const auto* refusal = std::get_if<TemplateRefusal>(&parsed)) {
        std::string reason = "an argument whose template cannot be read: \"" + refusal->construct +
                             "\" " + refusal->reason;
        if (refusal->line > 1) reason += " (its line " + std::to_string(refusal->line) + ")";
        return reason;
    }
    auto parsed_template = std::make_shared<const Template>(std::get<Template>(std::move(parsed)));
    // "{{ "{{" }}" and the like read as text alone: the same for every value.
    if (parsed_template->is_plain_text()) {
        argument.text_ = parsed_template->render(TemplateValues{});
        return argument;
    }
    argument.template_ = std::move(parsed_template);
    return argument;
}

std::string FilterArgument::render(const TemplateValues& values) const {
    return template_ ? template_->render(values) : text_;
}
