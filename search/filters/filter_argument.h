// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

class Template;
struct TemplateValues;

// One argument of a filter as the file writes it: plain text, or a template
// ("{{ .Keywords }}") parsed once here and rendered for each value.
class FilterArgument {
  public:
    // The argument, or why its template cannot be read.
    [[nodiscard]] static std::variant<FilterArgument, std::string> parse(std::string_view written);

    // Plain text: the same for every value, so it may be prepared once.
    [[nodiscard]] bool is_template() const { return template_ != nullptr; }
    [[nodiscard]] const std::string& text() const { return text_; }

    [[nodiscard]] std::string render(const TemplateValues& values) const;

  private:
    std::string text_;
    std::shared_ptr<const Template> template_;
};
