// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

// How much of someone else's template we take on. Templates in site
// definitions are a line or two; these bounds are far above that and far
// below what could exhaust the stack, the memory or the time of a search.
namespace template_limits {

// A longer template is refused before it is read.
constexpr std::size_t max_source_size = 64 * 1024;
// "if" and "range" blocks inside one another.
constexpr int max_block_depth = 32;
// Parenthesised calls inside one another.
constexpr int max_call_depth = 32;
// A rendered text, and every text a function makes on the way, stops growing
// here: a chain of re_replace or a range over many categories cannot
// multiply a template into gigabytes.
constexpr std::size_t max_rendered_size = 1024 * 1024;
// A refusal quotes this much of the construct it names.
constexpr std::size_t max_quoted_size = 80;

}  // namespace template_limits
