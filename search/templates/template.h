// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The values a site definition's templates read. Texts are UTF-8.
struct TemplateValues {
    // .Keywords and .Query.Keywords: the keywords after the definition's
    // keyword filters.
    std::string keywords;
    // .Config.NAME: a setting's value as text; a checkbox's is "true" or
    // "false", and a template reads it as that truth value.
    std::map<std::string, std::string, std::less<>> config;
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

// Why a template cannot be read: the construct, as written, and the line of
// the template it stands on (from 1).
struct TemplateRefusal {
    std::string construct;
    int line = 1;
    std::string reason;
};

// A template in the part of Go's template syntax that site definitions use,
// parsed once; rendering only runs what was parsed.
class Template {
  public:
    [[nodiscard]] static std::variant<Template, TemplateRefusal> parse(std::string_view source);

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
