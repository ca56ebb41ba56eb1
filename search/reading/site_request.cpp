// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/site_request.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "search/addresses.h"
#include "search/reading/row_links.h"
#include "text/charset_encoding.h"

namespace reading {
namespace {

// The name inputs give to the text appended to the query as it stands.
constexpr std::string_view raw_input = "$raw";
// How many results a page holds, as .Query.Limit tells a site that asks.
constexpr int results_per_page = 100;

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A value a header line could be bent with loses its line breaks.
std::string header_value(std::string value) {
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return value;
}

// The inputs of a path: the search's own, unless it takes none of them, with
// the path's added, a path's input of the same name standing in for the
// search's in its place.
std::vector<std::pair<std::string, std::string>> rendered_inputs(const CompiledSite& site,
                                                                 const CompiledPath& path,
                                                                 const TemplateValues& values) {
    std::vector<std::pair<std::string, std::string>> inputs;
    const auto add = [&](const CompiledInput& input) {
        std::string value = input.value.render(values);
        const auto same = std::find_if(inputs.begin(), inputs.end(),
                                       [&](const auto& kept) { return kept.first == input.name; });
        if (same != inputs.end()) {
            same->second = std::move(value);
        } else {
            inputs.emplace_back(input.name, std::move(value));
        }
    };
    if (path.inherit_inputs) {
        for (const CompiledInput& input : site.inputs) add(input);
    }
    for (const CompiledInput& input : path.inputs) add(input);
    if (site.ignore_blank_inputs) {
        std::erase_if(inputs, [](const auto& input) { return input.second.empty(); });
    }
    return inputs;
}

// The inputs as a form in the site's charset; $raw goes last, as it stands.
std::optional<std::string> form_of(const std::vector<std::pair<std::string, std::string>>& inputs,
                                   const std::string& charset) {
    std::string form;
    std::string raw;
    for (const auto& [name, value] : inputs) {
        if (name == raw_input) {
            raw += value;
            continue;
        }
        const std::optional<std::string> name_bytes = utf8_in_charset(name, charset);
        const std::optional<std::string> value_bytes = utf8_in_charset(value, charset);
        if (!name_bytes || !value_bytes) return std::nullopt;
        if (!form.empty()) form += '&';
        form += form_encoded(*name_bytes) + "=" + form_encoded(*value_bytes);
    }
    if (!raw.empty()) {
        if (!form.empty() && raw.front() != '&') form += '&';
        form += raw;
    }
    return form;
}

std::variant<SiteRequest, std::string> request_for(const CompiledSite& site,
                                                   const CompiledPath& path, std::string_view link,
                                                   const TemplateValues& values) {
    SiteRequest request;
    const std::string method = lowered(path.method.render(values));
    if (method != "get" && method != "post") {
        return "the method \"" + method + "\" is neither get nor post";
    }
    request.post = method == "post";
    request.url = link_on_page(link, path.path.render(values));
    const std::optional<std::string> form =
        form_of(rendered_inputs(site, path, values), site.encoding);
    if (!form) return "the charset \"" + site.encoding + "\" is not known here";
    if (request.post) {
        request.body = *form;
        request.header_lines.emplace_back("Content-Type: application/x-www-form-urlencoded");
    } else if (!form->empty()) {
        // A fragment is never sent.
        request.url = request.url.substr(0, request.url.find('#'));
        request.url += request.url.find('?') == std::string::npos ? '?' : '&';
        request.url += *form;
    }
    if (!addresses::is_web_address(request.url)) return addresses::not_an_address(request.url);
    std::vector<std::string> own = site_header_lines(site, values);
    request.header_lines.insert(request.header_lines.end(), std::make_move_iterator(own.begin()),
                                std::make_move_iterator(own.end()));
    return request;
}

}  // namespace

std::vector<std::string> site_header_lines(const CompiledSite& site, const TemplateValues& values) {
    std::vector<std::string> lines;
    for (const CompiledHeader& header : site.headers) {
        for (const Template& value : header.values) {
            lines.push_back(header.name + ": " + header_value(value.render(values)));
        }
    }
    return lines;
}

TemplateValues search_values(const CompiledSite& site, std::string_view keywords, int page,
                             const SettingValues& settings, int year) {
    TemplateValues values;
    values.query_keywords = std::string(keywords);
    for (const auto& [name, fallback] : site.text_settings) {
        const auto set = settings.find(name);
        values.config[name] = set != settings.end() ? set->second : fallback;
    }
    for (const auto& [name, fallback] : site.checkbox_settings) {
        const auto set = settings.find(name);
        values.checkboxes[name] = set != settings.end()
                                      ? (lowered(set->second) == "true" || set->second == "1")
                                      : fallback;
    }
    values.year = year;
    values.page = std::max(page, 1);
    values.limit = results_per_page;
    values.offset = (values.page - 1) * results_per_page;
    // The keyword filters may read the settings, but not the keywords they make.
    values.keywords = std::string(keywords);
    values.keywords = site.keywords_filters.apply(std::string(keywords), values);
    return values;
}

std::variant<std::vector<SiteRequest>, std::string> search_requests(const CompiledSite& site,
                                                                    std::string_view link,
                                                                    const TemplateValues& values) {
    std::vector<SiteRequest> requests;
    for (const CompiledPath& path : site.paths) {
        auto made = request_for(site, path, link, values);
        if (auto* reason = std::get_if<std::string>(&made)) return std::move(*reason);
        requests.push_back(std::get<SiteRequest>(std::move(made)));
    }
    return requests;
}

}  // namespace reading
