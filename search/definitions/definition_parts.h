// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "search/definitions/definition_keys.h"
#include "search/definitions/site_definition.h"
#include "search/definitions/yaml_reader.h"

// The blocks of a definition, each read by its own function; they throw
// Refused for anything the block must not hold.
namespace definitions {

[[nodiscard]] Search read_search(YamlReader& reader, const Entry& search);
[[nodiscard]] Download read_download(YamlReader& reader, const Entry& download);

// A selector block whose keys `rules` allow.
[[nodiscard]] Selection read_selection(YamlReader& reader, const YamlNode& node,
                                       std::string_view where, std::span<const KeyRule> rules);
// name → template, in order.
[[nodiscard]] std::vector<Input> read_inputs(YamlReader& reader, const YamlNode& node,
                                             std::string_view where);
[[nodiscard]] std::vector<ErrorCheck> read_errors(YamlReader& reader, const YamlNode& node,
                                                  std::string_view where);
// "get" or "post" in any letter case (given as lower case), or a template
// that chooses.
[[nodiscard]] Written read_method(YamlReader& reader, const YamlNode& node, std::string_view where);

}  // namespace definitions
