// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The values a site definition's templates read. Texts are UTF-8.
struct TemplateValues {
    // .Keywords: the keywords after the definition's keyword filters.
    std::string keywords;
    // .Query.Keywords: the keywords as the person typed them, before those
    // filters; unset, the same as .Keywords.
    std::optional<std::string> query_keywords;
    // .Config.NAME of a text or select setting: its value as text (a
    // select's is the key of its chosen option).
    std::map<std::string, std::string, std::less<>> config;
    // .Config.NAME of a checkbox setting: whether it is ticked. A template
    // reads a ticked box as .True ("True") and an unticked one as .False
    // (empty), kept apart from `config` so that a text setting whose value
    // happens to be "false" stays a non-empty text. A name is in one of the
    // two.
    std::map<std::string, bool, std::less<>> checkboxes;
    // .Result.NAME: the fields of the row read so far.
    std::map<std::string, std::string, std::less<>> result;
    // .Categories: the site's categories chosen for the search.
    std::vector<std::string> categories;
    // .Today.Year
    int year = 1970;
    // .Query.Page (from 1), .Query.Offset and .Query.Limit: the page of
    // results asked for.
    int page = 1;
    int offset = 0;
    int limit = 100;
};

// Why a template cannot be read: the construct, as written (a long one cut
// short), and the line of the template its "{{" stands on (from 1). The
// reason follows the construct: line 3: "{{ with .Keywords }}" uses "with",
// which is not supported.
struct TemplateRefusal {
    std::string construct;
    int line = 1;
    std::string reason;
};

// A template in the part of Go's template syntax that site definitions use,
// parsed once; rendering only runs what was parsed. Copies share the parsed
// form, which no rendering changes: several threads may render one at once.
class Template {
  public:
    // Refuses what we do not read (other functions, pipelines, variables,
    // with, template, block; names outside TemplateValues) and what is
    // malformed, and a template longer, or nested deeper, than
    // search/templates/template_limits.h allows.
    [[nodiscard]] static std::variant<Template, TemplateRefusal> parse(std::string_view source);

    // Never fails: a value the search lacks renders as the empty text. The
    // text stops growing at template_limits::max_rendered_size.
    [[nodiscard]] std::string render(const TemplateValues& values) const;

    // Whether it reads .Query.Page, .Query.Offset or .Query.Limit.
    [[nodiscard]] bool reads_paging() const;
    // The NAMEs of the .Result.NAME it reads, in the order they stand.
    [[nodiscard]] const std::vector<std::string>& results_read() const;

    // A template without any action: its text as written.
    [[nodiscard]] bool is_plain_text() const;

  private:
    struct Parsed;
    explicit Template(std::shared_ptr<const Parsed> parsed);

    std::shared_ptr<const Parsed> parsed_;
};
