// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The input up to its first zero byte is a template; what follows is the
// keywords and categories it renders with. Any template either parses or is
// refused with a line it has and a short quote; one that parses renders the
// same each time, within the rendered size, with every set of values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "search/templates/template.h"
#include "search/templates/template_limits.h"

namespace {

void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

std::vector<TemplateValues> value_sets(std::string_view rest) {
    std::vector<TemplateValues> sets(3);
    TemplateValues& sample = sets[1];
    sample.keywords = std::string(rest);
    sample.config = {{"sort", "size"}, {"empty", ""}, {"sort-by", std::string(rest)}};
    sample.checkboxes = {{"ticked", true}, {"unticked", false}};
    sample.result = {{"title", std::string(rest)}, {"id", "42"}};
    sample.categories = {"101", std::string(rest)};
    sample.year = 2026;
    sample.page = 2;
    TemplateValues& many = sets[2];
    many.keywords = "the wire";
    many.query_keywords = std::string(rest);
    many.categories.assign(200, std::string(rest.substr(0, 64)));
    many.page = -1;
    many.offset = 1 << 30;
    return sets;
}

void check_refusal(const TemplateRefusal& refusal, std::string_view source) {
    const auto lines = 1 + std::count(source.begin(), source.end(), '\n');
    require(refusal.line >= 1 && refusal.line <= lines, "a refusal names a line of the template");
    require(!refusal.construct.empty() || source.empty(), "a refusal quotes its construct");
    require(refusal.construct.size() <= template_limits::max_quoted_size + 3,
            "a refusal quotes a long construct only in part");
    require(!refusal.reason.empty(), "a refusal says why");
}

void check_template(const Template& parsed, std::string_view source, std::string_view rest) {
    const auto& results = parsed.results_read();
    for (std::size_t i = 0; i < results.size(); ++i) {
        require(std::find(results.begin() + static_cast<std::ptrdiff_t>(i) + 1, results.end(),
                          results[i]) == results.end(),
                "each field read is named once");
    }
    for (const TemplateValues& values : value_sets(rest)) {
        const std::string rendered = parsed.render(values);
        require(rendered.size() <= template_limits::max_rendered_size,
                "a rendered text stays within the bound");
        require(parsed.render(values) == rendered, "rendering again gives the same text");
        if (parsed.is_plain_text()) require(rendered == source, "plain text renders as written");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = whole.find('\0');
    const std::string_view source = whole.substr(0, nul);
    const std::string_view rest =
        nul == std::string_view::npos ? std::string_view() : whole.substr(nul + 1);

    const auto result = Template::parse(source);
    if (const auto* refusal = std::get_if<TemplateRefusal>(&result)) {
        require(source.find("{{") != std::string_view::npos ||
                    source.size() > template_limits::max_source_size,
                "text without actions is never refused");
        check_refusal(*refusal, source);
        return 0;
    }
    check_template(std::get<Template>(result), source, rest);
    return 0;
}
