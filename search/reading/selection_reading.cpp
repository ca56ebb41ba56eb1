// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/selection_reading.h"

#include <algorithm>

namespace reading {
namespace {

HtmlNode* first_in(const Selector& selector, Scope scope) {
    for (HtmlNode* start : scope) {
        if (HtmlNode* found = selector.select_first(*start)) return found;
    }
    return nullptr;
}

// A case holds when its selector matches the element itself or something in
// it.
bool case_holds(const CompiledCase& entry, HtmlNode& element) {
    if (!entry.selector) return true;
    if (entry.selector->select_first(element) != nullptr) return true;
    if (element.parent == nullptr) return false;
    const std::vector<HtmlNode*> siblings_and_below = entry.selector->select(*element.parent);
    return std::find(siblings_and_below.begin(), siblings_and_below.end(), &element) !=
           siblings_and_below.end();
}

// The value an element gives: the first case that holds, the attribute, or
// the text as shown; nothing when the attribute is missing or no case holds.
std::optional<std::string> element_value(const CompiledSelection& selection, HtmlNode& element,
                                         const TemplateValues& values) {
    if (!selection.cases.empty()) {
        for (const CompiledCase& entry : selection.cases) {
            if (case_holds(entry, element)) return entry.value.render(values);
        }
        return std::nullopt;
    }
    if (selection.attribute) {
        const std::string* value = attribute(element, *selection.attribute);
        if (value == nullptr) return std::nullopt;
        return *value;
    }
    return text_as_shown(element);
}

std::optional<std::string> found_value(const CompiledSelection& selection, Scope scope,
                                       const TemplateValues& values) {
    if (selection.text) return selection.text->render(values);
    if (scope.empty()) return std::nullopt;
    HtmlNode* element = selection.selector ? first_in(*selection.selector, scope) : scope.front();
    if (element == nullptr) return std::nullopt;
    if (selection.remove) {
        for (HtmlNode* removed : selection.remove->select(*element)) remove_node(*removed);
    }
    return element_value(selection, *element, values);
}

}  // namespace

std::optional<std::string> read_selection(const CompiledSelection& selection, Scope scope,
                                          const TemplateValues& values) {
    std::optional<std::string> value = found_value(selection, scope, values);
    if (!value) {
        if (selection.default_value) return selection.default_value->render(values);
        if (!selection.optional) return std::nullopt;
        return std::string();
    }
    return selection.filters.apply(std::move(*value), values);
}

}  // namespace reading
