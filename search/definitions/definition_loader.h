// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "search/definitions/site_definition.h"

// Reading one site definition file: its YAML turned into SiteDefinition,
// with everything this program cannot search refused now, each refusal naming
// the file and the line.
namespace definitions {

// A file larger than this is refused unread: the largest published
// definitions are a few tens of kilobytes.
inline constexpr std::size_t largest_file = std::size_t{1} << 20;

// YAML aliases share their nodes, so a small file can stand for an enormous
// tree; the reading refuses a file once it has visited this many nodes. A
// real definition has a few thousand.
inline constexpr std::size_t most_nodes_visited = 200'000;

struct Reading {
    std::string file;
    // As far as they could be read (empty when not), even for a refused file.
    std::string id;
    std::string name;
    // The definition, or one line "FILE:LINE: reason" ("FILE: reason" when no
    // line is to blame, as for a file too large).
    std::variant<std::string, SiteDefinition> outcome;

    [[nodiscard]] const SiteDefinition* site() const {
        return std::get_if<SiteDefinition>(&outcome);
    }
    [[nodiscard]] const std::string* refusal() const { return std::get_if<std::string>(&outcome); }
};

// `bytes` as the file `file_name` holds them.
[[nodiscard]] Reading load_definition(std::string_view file_name, std::string_view bytes);

// The file at `path`, read only when it is a regular file of at most
// largest_file bytes.
[[nodiscard]] Reading load_definition_file(const std::string& path);

}  // namespace definitions
