// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string_view>

// The named character references of HTML, generated (html_reference_table.cpp
// is the output of make_html_references.py). Only the text layer's own
// decoder includes this.
namespace html_references {

// The longest names, with and without their ";".
constexpr std::size_t longest_name = 31;
constexpr std::size_t longest_legacy_name = 6;

struct NamedReference {
    // Without its ";"; ASCII letters and digits only. Held in the entry
    // rather than pointed to: a table of pointers is relocated, and so
    // written, by the loader at every start, two thousand entries that the
    // first window never reads; held whole it stays on disk until a page
    // names a reference.
    char spelled[longest_name + 1] = {};
    char32_t first = 0;
    // The second character of the few references that stand for two; 0 for
    // the rest.
    char32_t second = 0;
    // Also valid without its ";" (the legacy references, such as "amp").
    bool legacy = false;

    [[nodiscard]] std::string_view name() const { return spelled; }
};

// Sorted by name in byte order, for the reader of the generated file; the
// decoder looks names up through a hash index (html_references.cpp).
extern const std::array<NamedReference, 2125> named_references;

}  // namespace html_references
