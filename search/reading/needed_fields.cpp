// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/needed_fields.h"

#include <algorithm>
#include <set>

namespace reading {
namespace {

constexpr std::string_view followed_fields[] = {"title", "details", "download", "magnet",
                                                "infohash"};

bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Every text of the field that may be a template.
std::vector<std::string_view> templates_of(const definitions::Selection& selection) {
    std::vector<std::string_view> texts = {selection.text.text, selection.default_value.text};
    for (const definitions::Case& entry : selection.cases) texts.push_back(entry.value.text);
    for (const WrittenFilter& filter : selection.filters) {
        for (const std::string& arg : filter.args) texts.push_back(arg);
    }
    return texts;
}

}  // namespace

std::string result_name(std::string_view written) {
    return std::string(written.substr(0, written.find('|')));
}

std::vector<std::string> results_named_in(std::string_view text) {
    static constexpr std::string_view marker = ".Result.";
    std::vector<std::string> names;
    for (std::size_t at = text.find(marker); at != std::string_view::npos;
         at = text.find(marker, at + 1)) {
        std::size_t end = at + marker.size();
        while (end < text.size() && is_name_character(text[end])) ++end;
        if (end > at + marker.size()) {
            names.emplace_back(text.substr(at + marker.size(), end - at - marker.size()));
        }
    }
    return names;
}

std::vector<std::size_t> fields_to_read(const std::vector<definitions::Field>& fields) {
    std::set<std::string, std::less<>> wanted(std::begin(followed_fields),
                                              std::end(followed_fields));
    // What a wanted field reads is wanted too, however far the chain goes.
    for (bool grew = true; grew;) {
        grew = false;
        for (const definitions::Field& field : fields) {
            if (!wanted.contains(result_name(field.name))) continue;
            for (const std::string_view text : templates_of(field.selection)) {
                for (std::string& name : results_named_in(text)) {
                    grew = wanted.insert(std::move(name)).second || grew;
                }
            }
        }
    }
    std::vector<std::size_t> chosen;
    std::size_t last_wanted = 0;
    bool any_wanted = false;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (wanted.contains(result_name(fields[index].name))) {
            last_wanted = index;
            any_wanted = true;
        }
    }
    if (!any_wanted) return chosen;
    for (std::size_t index = 0; index <= last_wanted; ++index) {
        const definitions::Field& field = fields[index];
        if (wanted.contains(result_name(field.name)) || field.selection.remove.given()) {
            chosen.push_back(index);
        }
    }
    return chosen;
}

}  // namespace reading
