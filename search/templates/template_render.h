// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "search/templates/template.h"
#include "search/templates/template_tree.h"

// The tree's text for these values. It cannot fail: every value it may read
// was checked when it was parsed, and what the values lack prints as empty.
// The text stops at template_limits::max_rendered_size.
[[nodiscard]] std::string render_tree(const TemplateTree& tree, const TemplateValues& values);
