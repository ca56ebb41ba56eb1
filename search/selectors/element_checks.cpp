// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/selectors/element_checks.h"

#include <algorithm>
#include <cstdint>

#include "search/html/ascii.h"

namespace {

bool same(std::string_view a, std::string_view b, bool ignore_case) {
    return ignore_case ? ascii::equal_ignoring_case(a, b) : a == b;
}

// Whether the blank-separated list holds the word.
bool list_holds(std::string_view list, std::string_view word, bool ignore_case) {
    std::size_t at = 0;
    while (at < list.size()) {
        while (at < list.size() && ascii::is_blank(list[at])) ++at;
        std::size_t end = at;
        while (end < list.size() && !ascii::is_blank(list[end])) ++end;
        if (end > at && same(list.substr(at, end - at), word, ignore_case)) return true;
        at = end;
    }
    return false;
}

bool value_matches(const Condition& condition, std::string_view value) {
    const std::string_view wanted = condition.value;
    const bool fold = condition.ignore_case;
    switch (condition.attribute_operator) {
        case AttributeOperator::exists:
            return true;
        case AttributeOperator::equals:
            return same(value, wanted, fold);
        case AttributeOperator::includes:
            return !wanted.empty() && std::none_of(wanted.begin(), wanted.end(), ascii::is_blank) &&
                   list_holds(value, wanted, fold);
        case AttributeOperator::dash_match:
            return same(value, wanted, fold) ||
                   (value.size() > wanted.size() && value[wanted.size()] == '-' &&
                    same(value.substr(0, wanted.size()), wanted, fold));
        case AttributeOperator::prefix:
            return !wanted.empty() && value.size() >= wanted.size() &&
                   same(value.substr(0, wanted.size()), wanted, fold);
        case AttributeOperator::suffix:
            return !wanted.empty() && value.size() >= wanted.size() &&
                   same(value.substr(value.size() - wanted.size()), wanted, fold);
        case AttributeOperator::substring:
            if (wanted.empty() || value.size() < wanted.size()) return false;
            if (!fold) return value.find(wanted) != std::string_view::npos;
            for (std::size_t at = 0; at + wanted.size() <= value.size(); ++at)
                if (same(value.substr(at, wanted.size()), wanted, true)) return true;
            return false;
    }
    return false;
}

// Whether a 1-based place is a*n + b for some n >= 0.
bool is_an_plus_b(std::int64_t place, std::int64_t a, std::int64_t b) {
    if (a == 0) return place == b;
    const std::int64_t steps = place - b;
    return steps % a == 0 && steps / a >= 0;
}

}  // namespace

bool attribute_matches(const Condition& condition, const HtmlNode& node) {
    const std::string* value = attribute(node, condition.name);
    return value != nullptr && value_matches(condition, *value);
}

bool has_class(const HtmlNode& node, std::string_view name) {
    const std::string* classes = attribute(node, "class");
    return classes != nullptr && list_holds(*classes, name, false);
}

bool place_matches(const Condition& condition, const HtmlNode& node) {
    using Kind = Condition::Kind;
    const HtmlNode* parent = node.parent;
    // An element out of every tree (the html element's parent is the
    // document, so it still counts) has no siblings to count.
    const std::size_t siblings = parent == nullptr ? 1 : parent->element_children.size();
    const std::size_t index = parent == nullptr ? 0 : node.element_index;
    const std::size_t type_index = parent == nullptr ? 0 : node.type_index;
    const std::size_t type_from_end = parent == nullptr ? 0 : node.type_index_from_end;
    switch (condition.kind) {
        case Kind::nth_child:
            return is_an_plus_b(static_cast<std::int64_t>(index) + 1, condition.a, condition.b);
        case Kind::nth_last_child:
            return is_an_plus_b(static_cast<std::int64_t>(siblings - index), condition.a,
                                condition.b);
        case Kind::nth_of_type:
            return is_an_plus_b(static_cast<std::int64_t>(type_index) + 1, condition.a,
                                condition.b);
        case Kind::nth_last_of_type:
            return is_an_plus_b(static_cast<std::int64_t>(type_from_end) + 1, condition.a,
                                condition.b);
        case Kind::only_child:
            return siblings == 1;
        case Kind::only_of_type:
            return type_index == 0 && type_from_end == 0;
        default:
            return false;
    }
}

bool tag_matches(const Compound& compound, const HtmlNode& node) {
    if (compound.tag.empty()) return true;
    if (compound.tag_id != node.tag_id) return false;
    return compound.tag_id != unknown_tag_id() || compound.tag == node.tag;
}
