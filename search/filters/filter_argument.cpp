// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/filter_argument.h"

std::variant<FilterArgument, std::string> FilterArgument::parse(std::string_view written) {
    if (written.find("{{") != std::string_view::npos) {
        return std::string("an argument that is a template is not supported yet");
    }
    FilterArgument argument;
    argument.text_ = std::string(written);
    return argument;
}

std::string FilterArgument::render(const TemplateValues& /*values*/) const { return text_; }
