// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// A YAML file's documents as plain nodes, built from yaml-cpp's parser
// events rather than by yaml-cpp's own loader: yaml-cpp 0.7 can loop without
// end on some broken files, emitting events forever, so the building counts
// them and stops; and nodes of our own carry their line and free flat, even
// where an alias names a node that holds it.
namespace definitions {

struct YamlNode {
    enum class Kind { null, scalar, sequence, map };

    Kind kind = Kind::null;
    std::string scalar;
    // The line the node starts on, from 1.
    int line = 0;
    // A sequence's items; a map's keys and values, alternating. An alias is
    // the node it names, shared.
    std::vector<const YamlNode*> children;

    [[nodiscard]] bool is_null() const { return kind == Kind::null; }
    [[nodiscard]] bool is_scalar() const { return kind == Kind::scalar; }
    [[nodiscard]] bool is_sequence() const { return kind == Kind::sequence; }
    [[nodiscard]] bool is_map() const { return kind == Kind::map; }
};

// No file of a published definition's size comes near this many nodes.
inline constexpr std::size_t most_yaml_nodes = 400'000;

class YamlTree {
  public:
    // Parses `bytes`. Throws YAML::Exception for what yaml-cpp refuses, and
    // Refused when yaml-cpp makes more nodes than the bytes can hold (two for
    // each byte) or more than most_yaml_nodes.
    explicit YamlTree(std::string_view bytes);

    YamlTree(const YamlTree&) = delete;
    YamlTree& operator=(const YamlTree&) = delete;

    [[nodiscard]] const std::vector<const YamlNode*>& documents() const { return documents_; }

  private:
    std::deque<YamlNode> nodes_;
    std::vector<const YamlNode*> documents_;
};

}  // namespace definitions
