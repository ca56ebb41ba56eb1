// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/filters/filter_chain.h"

#include <charconv>
#include <functional>
#include <map>
#include <utility>

#include "regex/dotnet_regex.h"
#include "search/filters/filter_argument.h"
#include "search/filters/value_filters.h"
#include "text/html_references.h"

namespace {

struct StepFailure {
    std::string reason;
};
using StepResult = std::variant<std::string, StepFailure>;
using Step = std::function<StepResult(std::string, const TemplateValues&)>;
using Arguments = std::vector<FilterArgument>;

// A compiled step, or why the filter cannot be one (without its line).
using Built = std::variant<Step, std::string>;
using Builder = std::function<Built(const Arguments&)>;

// A filter that takes no argument and needs no templates.
Builder plain(std::string (*filter)(std::string_view)) {
    return [filter](const Arguments&) -> Built {
        return Step([filter](const std::string& value, const TemplateValues&) -> StepResult {
            return filter(value);
        });
    };
}

Built unchanged(const Arguments&) {
    return Step([](std::string value, const TemplateValues&) -> StepResult { return value; });
}

Built append(const Arguments& args, bool before) {
    return Step(
        [text = args[0], before](std::string value, const TemplateValues& values) -> StepResult {
            std::string added = text.render(values);
            if (before) return added += value;
            return value += added;
        });
}

Built replace(const Arguments& args) {
    if (!args[0].is_template() && args[0].text().empty()) {
        return std::string("has nothing to replace: its first argument is empty");
    }
    return Step([from = args[0], to = args[1]](std::string value,
                                               const TemplateValues& values) -> StepResult {
        const std::string what = from.render(values);
        if (what.empty()) return value;
        return value_filters::replaced(value, what, to.render(values));
    });
}

std::variant<DotnetRegex, std::string> pattern_of(const FilterArgument& argument) {
    if (argument.is_template()) {
        return std::string("has a pattern that is a template, which cannot be compiled once");
    }
    auto regex = DotnetRegex::compile(argument.text());
    if (auto* refusal = std::get_if<std::string>(&regex))
        return "has a pattern PCRE2 cannot take: " + *refusal;
    return regex;
}

const StepFailure gave_up{"the regular expression's engine gave up at its limits"};

Built re_replace(const Arguments& args) {
    auto compiled = pattern_of(args[0]);
    if (auto* refusal = std::get_if<std::string>(&compiled)) return std::move(*refusal);
    DotnetRegex regex = std::get<DotnetRegex>(std::move(compiled));

    if (args[1].is_template()) {
        return Step([regex, replacement = args[1]](const std::string& value,
                                                   const TemplateValues& values) -> StepResult {
            const auto translated = regex.translate_replacement(replacement.render(values));
            if (const auto* refusal = std::get_if<std::string>(&translated)) {
                return StepFailure{"its replacement " + *refusal};
            }
            std::optional<std::string> replaced =
                regex.replace(value, std::get<DotnetRegex::Replacement>(translated));
            if (!replaced) return gave_up;
            return std::move(*replaced);
        });
    }
    auto translated = regex.translate_replacement(args[1].text());
    if (auto* refusal = std::get_if<std::string>(&translated)) {
        return "has a replacement PCRE2 cannot take: " + *refusal;
    }
    return Step([regex, replacement = std::get<DotnetRegex::Replacement>(std::move(translated))](
                    const std::string& value, const TemplateValues&) -> StepResult {
        std::optional<std::string> replaced = regex.replace(value, replacement);
        if (!replaced) return gave_up;
        return std::move(*replaced);
    });
}

// The first group of the first match; the whole match for a pattern without
// groups; empty when nothing matches.
Built regexp(const Arguments& args) {
    auto compiled = pattern_of(args[0]);
    if (auto* refusal = std::get_if<std::string>(&compiled)) return std::move(*refusal);
    return Step([regex = std::get<DotnetRegex>(std::move(compiled))](
                    const std::string& value, const TemplateValues&) -> StepResult {
        DotnetRegex::Search found = regex.search(value);
        if (found.outcome == DotnetRegex::Outcome::gave_up) return gave_up;
        if (found.outcome == DotnetRegex::Outcome::no_match) return std::string();
        return std::move(found.groups[found.groups.size() > 1 ? 1 : 0]);
    });
}

Built split(const Arguments& args) {
    if (!args[0].is_template() && args[0].text().empty()) {
        return std::string("has an empty separator");
    }
    const std::string& written = args[1].text();
    std::size_t index = 0;
    const auto [end, error] =
        std::from_chars(written.data(), written.data() + written.size(), index);
    if (args[1].is_template() || error != std::errc() || end != written.data() + written.size()) {
        return "needs an index counted from 0, not \"" + written + "\"";
    }
    return Step([separator = args[0], index](std::string value,
                                             const TemplateValues& values) -> StepResult {
        const std::string at = separator.render(values);
        if (at.empty()) return value;
        return value_filters::split_piece(value, at, index);
    });
}

Built trim(const Arguments& args) {
    if (args.empty()) {
        return Step([](const std::string& value, const TemplateValues&) -> StepResult {
            return value_filters::trimmed(value, {});
        });
    }
    return Step(
        [characters = args[0]](std::string value, const TemplateValues& values) -> StepResult {
            const std::string set = characters.render(values);
            // An empty set trims nothing, not white space.
            if (set.empty()) return value;
            return value_filters::trimmed(value, set);
        });
}

Built querystring(const Arguments& args) {
    return Step(
        [name = args[0]](const std::string& value, const TemplateValues& values) -> StepResult {
            return value_filters::query_parameter(value, name.render(values));
        });
}

Built diacritics(const Arguments& args) {
    if (args[0].is_template() || args[0].text() != "replace") {
        return "knows only \"replace\", not \"" + args[0].text() + "\"";
    }
    return plain(value_filters::without_diacritics)(args);
}

std::string decode_references(std::string_view value) {
    return decode_character_references_utf8(value, ReferencePlace::text);
}

struct Kind {
    std::size_t fewest_args = 0;
    std::size_t most_args = 0;
    Builder build;
};

const std::map<std::string, Kind, std::less<>>& kinds() {
    constexpr std::size_t any = FilterChain::longest_chain;
    static const std::map<std::string, Kind, std::less<>> table = {
        {"append", {1, 1, [](const Arguments& a) { return append(a, false); }}},
        {"prepend", {1, 1, [](const Arguments& a) { return append(a, true); }}},
        {"replace", {2, 2, replace}},
        {"re_replace", {2, 2, re_replace}},
        {"regexp", {1, 1, regexp}},
        {"split", {2, 2, split}},
        {"trim", {0, 1, trim}},
        {"tolower", {0, 0, plain(value_filters::lower_case)}},
        {"toupper", {0, 0, plain(value_filters::upper_case)}},
        {"urldecode", {0, 0, plain(value_filters::url_decoded)}},
        {"urlencode", {0, 0, plain(value_filters::url_encoded)}},
        {"htmldecode", {0, 0, plain(decode_references)}},
        {"querystring", {1, 1, querystring}},
        {"validfilename", {0, 0, plain(value_filters::valid_filename)}},
        {"diacritics", {1, 1, diacritics}},
        // Dates are not shown, so the date filters leave the value as it is.
        {"dateparse", {0, any, unchanged}},
        {"timeparse", {0, any, unchanged}},
        {"timeago", {0, any, unchanged}},
        {"reltime", {0, any, unchanged}},
        {"fuzzytime", {0, any, unchanged}},
        // These only write the value to a debugging log, which is not kept.
        {"strdump", {0, 1, unchanged}},
        {"hexdump", {0, 1, unchanged}},
    };
    return table;
}

// Names the format has that are no value filter here, and why.
std::string why_not(std::string_view name) {
    if (name == "andmatch") return ": it filters rows, not values";
    if (name == "validate") return ": the format's documentation does not define it";
    return "";
}

std::string arguments_wanted(const Kind& kind) {
    const auto count = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " argument" : " arguments");
    };
    if (kind.fewest_args == kind.most_args) return "takes " + count(kind.fewest_args);
    return "takes " + std::to_string(kind.fewest_args) + " to " + count(kind.most_args);
}

// The compiled step of one filter, or its refusal with its line.
std::variant<Step, std::string> compile_step(const WrittenFilter& written_filter) {
    const std::string where =
        "line " + std::to_string(written_filter.line) + ": filter \"" + written_filter.name + "\" ";
    const auto found = kinds().find(written_filter.name);
    if (found == kinds().end()) return where + "is not supported" + why_not(written_filter.name);
    const Kind& kind = found->second;
    if (written_filter.args.size() < kind.fewest_args ||
        written_filter.args.size() > kind.most_args) {
        return where + arguments_wanted(kind) + ", not " +
               std::to_string(written_filter.args.size());
    }
    Arguments args;
    for (const std::string& written : written_filter.args) {
        if (written.size() > FilterChain::longest_argument) {
            return where + "has an argument longer than " +
                   std::to_string(FilterChain::longest_argument) + " bytes";
        }
        auto argument = FilterArgument::parse(written);
        if (auto* refusal = std::get_if<std::string>(&argument)) return where + "has " + *refusal;
        args.push_back(std::get<FilterArgument>(std::move(argument)));
    }
    Built built = kind.build(args);
    if (auto* refusal = std::get_if<std::string>(&built)) return where + *refusal;
    return std::get<Step>(std::move(built));
}

std::string too_long() {
    return "the value is longer than " + std::to_string(FilterChain::longest_value) + " bytes";
}

}  // namespace

struct FilterChain::Steps {
    struct Named {
        Step step;
        std::string filter;
        int line = 0;
    };
    std::vector<Named> list;
};

FilterChain::FilterChain(std::shared_ptr<const Steps> steps) : steps_(std::move(steps)) {}

std::variant<FilterChain, std::string> FilterChain::compile(
    const std::vector<WrittenFilter>& written_filters) {
    if (written_filters.size() > longest_chain) {
        return "line " + std::to_string(written_filters[longest_chain].line) + ": more than " +
               std::to_string(longest_chain) + " filters in one list";
    }
    auto steps = std::make_shared<Steps>();
    for (const WrittenFilter& written_filter : written_filters) {
        auto step = compile_step(written_filter);
        if (auto* refusal = std::get_if<std::string>(&step)) return std::move(*refusal);
        steps->list.push_back(
            {std::get<Step>(std::move(step)), written_filter.name, written_filter.line});
    }
    return FilterChain(std::move(steps));
}

std::variant<std::string, FilterFailure> FilterChain::run(std::string value,
                                                          const TemplateValues& values) const {
    if (steps_->list.empty()) return value;
    if (value.size() > longest_value) {
        const Steps::Named& first = steps_->list.front();
        return FilterFailure{first.line, first.filter, too_long()};
    }
    for (const Steps::Named& named : steps_->list) {
        StepResult result = named.step(std::move(value), values);
        if (auto* failure = std::get_if<StepFailure>(&result)) {
            return FilterFailure{named.line, named.filter, std::move(failure->reason)};
        }
        value = std::get<std::string>(std::move(result));
        // Blamed on the filter that made it so long.
        if (value.size() > longest_value)
            return FilterFailure{named.line, named.filter, too_long()};
    }
    return value;
}

std::string FilterChain::apply(std::string value, const TemplateValues& values) const {
    auto result = run(std::move(value), values);
    if (auto* done = std::get_if<std::string>(&result)) return std::move(*done);
    return {};
}
