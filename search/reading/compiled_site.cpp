// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/compiled_site.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "search/definitions/refusal_line.h"
#include "search/reading/needed_fields.h"

namespace reading {
namespace {

// A refusal found while compiling: the line to blame and why.
struct Refused {
    int line = 0;
    std::string reason;
};

// Headers a definition may not set: they frame the request itself, which the
// web layer alone writes.
constexpr std::string_view framing_headers[] = {"host", "content-length", "transfer-encoding"};

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A header name is an HTTP token: nothing a request line could be bent with.
bool is_token(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
               (byte >= 'A' && byte <= 'Z') ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

Selector selector_of(const definitions::Written& written) {
    auto parsed = Selector::parse(written.text);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        throw Refused{written.line, "selector \"" + written.text + "\": " + *reason};
    }
    return std::get<Selector>(std::move(parsed));
}

Template template_of(const definitions::Written& written) {
    auto parsed = Template::parse(written.text);
    if (auto* refusal = std::get_if<TemplateRefusal>(&parsed)) {
        // The template's own line counts from the line the value starts on.
        throw Refused{written.line + std::max(refusal->line, 1) - 1,
                      "template " + refusal->construct + ": " + refusal->reason};
    }
    return std::get<Template>(std::move(parsed));
}

// The filters' refusals begin "line N: ", which the file's name goes before.
Refused filter_refusal(const std::string& reason) {
    static constexpr std::string_view prefix = "line ";
    int line = 0;
    if (reason.starts_with(prefix)) {
        const char* begin = reason.data() + prefix.size();
        const char* end = reason.data() + reason.size();
        const auto [after, error] = std::from_chars(begin, end, line);
        if (error == std::errc() && std::string_view(after, end).starts_with(": ")) {
            return Refused{line, std::string(after + 2, end)};
        }
    }
    return Refused{0, reason};
}

FilterChain filters_of(const std::vector<WrittenFilter>& written_filters) {
    auto compiled = FilterChain::compile(written_filters);
    if (auto* reason = std::get_if<std::string>(&compiled)) throw filter_refusal(*reason);
    return std::get<FilterChain>(std::move(compiled));
}

RowFilter row_filter_of(const std::vector<WrittenFilter>& written_filters) {
    auto compiled = RowFilter::compile(written_filters);
    if (auto* reason = std::get_if<std::string>(&compiled)) throw filter_refusal(*reason);
    return std::get<RowFilter>(std::move(compiled));
}

CompiledSelection selection_of(const definitions::Selection& selection) {
    CompiledSelection out;
    if (selection.selector.given()) out.selector = selector_of(selection.selector);
    if (selection.attribute.given()) out.attribute = selection.attribute.text;
    if (selection.remove.given()) out.remove = selector_of(selection.remove);
    if (selection.text.given()) out.text = template_of(selection.text);
    for (const definitions::Case& entry : selection.cases) {
        CompiledCase compiled{.selector = std::nullopt, .value = template_of(entry.value)};
        if (entry.selector.text != "*") compiled.selector = selector_of(entry.selector);
        out.cases.push_back(std::move(compiled));
    }
    out.filters = filters_of(selection.filters);
    out.optional = selection.optional;
    if (selection.default_value.given()) out.default_value = template_of(selection.default_value);
    if (selection.use_before_response) {
        throw Refused{selection.line,
                      "usebeforeresponse needs a download \"before\" request, "
                      "which is not supported"};
    }
    return out;
}

std::vector<CompiledInput> inputs_of(const std::vector<definitions::Input>& inputs) {
    std::vector<CompiledInput> out;
    out.reserve(inputs.size());
    for (const definitions::Input& input : inputs) {
        out.push_back({.name = input.name, .value = template_of(input.value)});
    }
    return out;
}

CompiledHeader header_of(const definitions::Header& header) {
    if (!is_token(header.name)) {
        throw Refused{header.line, "header \"" + header.name + "\" is not a header name"};
    }
    const std::string name = lowered(header.name);
    if (std::find(std::begin(framing_headers), std::end(framing_headers), name) !=
        std::end(framing_headers)) {
        throw Refused{header.line, "header \"" + header.name +
                                       "\" frames the request, and a definition may not set it"};
    }
    CompiledHeader out{.name = header.name, .values = {}};
    for (const definitions::Written& value : header.values)
        out.values.push_back(template_of(value));
    return out;
}

// The method as written: "get", "post" (any letter case) or a template.
Template method_of(const definitions::Written& method) {
    if (!method.given()) return std::get<Template>(Template::parse("get"));
    return template_of(method);
}

void compile_search(const definitions::Search& search, CompiledSite& out) {
    if (search.paths.empty()) throw Refused{search.line, "search has no paths"};
    out.keywords_filters = filters_of(search.keywords_filters);
    for (const definitions::SearchPath& path : search.paths) {
        out.paths.push_back({.path = template_of(path.path),
                             .method = method_of(path.method),
                             .inputs = inputs_of(path.inputs),
                             .inherit_inputs = path.inherit_inputs});
    }
    out.inputs = inputs_of(search.inputs);
    out.ignore_blank_inputs = search.ignore_blank_inputs;
    for (const definitions::Header& header : search.headers)
        out.headers.push_back(header_of(header));

    if (!search.rows.selector.given()) throw Refused{search.rows.line, "rows has no selector"};
    out.rows = selector_of(search.rows.selector);
    out.rows_after = search.rows.after;
    if (search.rows.remove.given()) out.rows_remove = selector_of(search.rows.remove);
    out.row_filter = row_filter_of(search.rows.filters);

    for (const std::size_t index : fields_to_read(search.fields)) {
        const definitions::Field& field = search.fields[index];
        out.fields.push_back(
            {.name = result_name(field.name), .selection = selection_of(field.selection)});
    }
    for (const definitions::ErrorCheck& check : search.errors) {
        CompiledErrorCheck compiled{.selector = selector_of(check.selector),
                                    .message = std::nullopt};
        if (check.message.line != 0) compiled.message = selection_of(check.message);
        out.errors.push_back(std::move(compiled));
    }
}

void compile_download(const definitions::Download& download, CompiledSite& out) {
    if (download.before) {
        throw Refused{download.before->line, "download \"before\" requests are not supported"};
    }
    for (const definitions::Selection& selection : download.selectors) {
        out.download_selectors.push_back(selection_of(selection));
    }
    if (download.infohash) {
        if (download.infohash->use_before_response) {
            throw Refused{download.infohash->line,
                          "usebeforeresponse needs a download \"before\" request, which is not "
                          "supported"};
        }
        out.download_infohash = CompiledInfohash{.hash = selection_of(download.infohash->hash),
                                                 .title = selection_of(download.infohash->title)};
    }
}

void take_settings(const std::vector<definitions::Setting>& settings, CompiledSite& out) {
    for (const definitions::Setting& setting : settings) {
        if (setting.type == "checkbox") {
            const std::string value = lowered(setting.default_value.text);
            out.checkbox_settings.emplace_back(setting.name, value == "true" || value == "1");
        } else if (!setting.type.starts_with("info")) {
            out.text_settings.emplace_back(setting.name, setting.default_value.text);
        }
    }
}

bool any_reads_paging(const std::vector<CompiledInput>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const CompiledInput& input) { return input.value.reads_paging(); });
}

// Whether any part of the request asks for a page: without, every page
// would be the first.
bool site_asks_for_pages(const CompiledSite& site) {
    if (any_reads_paging(site.inputs)) return true;
    for (const CompiledPath& path : site.paths) {
        if (path.path.reads_paging() || any_reads_paging(path.inputs)) return true;
    }
    return false;
}

}  // namespace

FilterChain no_filters() { return std::get<FilterChain>(FilterChain::compile({})); }

std::variant<CompiledSite, std::string> compile_site(const definitions::SiteDefinition& site,
                                                     std::string_view file) {
    CompiledSite out;
    out.file = std::string(file);
    out.id = site.id;
    out.name = site.name;
    out.encoding = site.encoding.empty() ? std::string("UTF-8") : site.encoding;
    try {
        for (const definitions::Written& link : site.links) out.links.push_back(link.text);
        for (const definitions::Written& link : site.legacy_links) {
            out.legacy_links.push_back(link.text);
        }
        out.request_delay = site.request_delay;
        take_settings(site.settings, out);
        compile_search(site.search, out);
        if (site.download) compile_download(*site.download, out);
        out.pages = site_asks_for_pages(out);
    } catch (const Refused& refused) {
        // A selector or a key quoted in the reason may hold a line end, and
        // the reason is shown as one line of the site list.
        return definitions::refusal_line(file, refused.line, refused.reason);
    }
    return out;
}

}  // namespace reading
