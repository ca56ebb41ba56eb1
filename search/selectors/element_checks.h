// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "search/html/html_tree.h"
#include "search/selectors/selector_list.h"

// The checks of one element that need nothing but the element and its
// siblings: attributes, classes, places among siblings.
[[nodiscard]] bool attribute_matches(const Condition& condition, const HtmlNode& node);
[[nodiscard]] bool has_class(const HtmlNode& node, std::string_view name);
[[nodiscard]] bool place_matches(const Condition& condition, const HtmlNode& node);
[[nodiscard]] bool tag_matches(const Compound& compound, const HtmlNode& node);
