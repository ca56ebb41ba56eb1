// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/definitions/definition_keys.h"
#include "search/definitions/site_definition.h"
#include "search/definitions/yaml_tree.h"

// The loader's own walk over the YAML tree: every node it touches is counted
// against a bound, since aliases let a small tree stand for an enormous one;
// every refusal is thrown as Refused and caught once by load_definition.
namespace definitions {

struct Refused {
    int line = 0;
    std::string reason;
};

// One entry of a map: its key as text, the key's line, and the value.
struct Entry {
    std::string key;
    int line = 0;
    const YamlNode* value = nullptr;
};

class YamlReader {
  public:
    explicit YamlReader(std::size_t most_nodes) : nodes_left_(most_nodes) {}

    // Counts one node visited; refuses the file past the bound.
    void visit(const YamlNode& node);

    // The entries of the map `node`, in order, with their keys checked
    // against `rules` (see definition_keys.h). `where` names the block in
    // refusals ("search.rows"). Refuses a key that is not text and a key
    // written twice.
    [[nodiscard]] std::vector<Entry> entries(const YamlNode& node, std::string_view where,
                                             std::span<const KeyRule> rules, Unknown unknown);
    // Refuses an entry whose key `rules` refuse, and, when `unknown` says
    // so, one they do not know.
    void check_keys(const std::vector<Entry>& entries, std::string_view where,
                    std::span<const KeyRule> rules, Unknown unknown) const;
    // The same for a map whose keys are names the file chooses (fields,
    // inputs, headers, options); `repeatable` lets a name holding "|" stand
    // twice.
    [[nodiscard]] std::vector<Entry> named_entries(const YamlNode& node, std::string_view where,
                                                   bool repeatable = false);
    // The items of the sequence `node`; a null node gives none.
    [[nodiscard]] std::vector<const YamlNode*> items(const YamlNode& node, std::string_view where);

    // A scalar's text; a null node gives "" (as `key:` with nothing after it).
    [[nodiscard]] std::string text(const YamlNode& node, std::string_view where);
    [[nodiscard]] Written written(const YamlNode& node, std::string_view where);
    // true/yes/on or false/no/off in any letter case.
    [[nodiscard]] bool truth(const YamlNode& node, std::string_view where);
    // A decimal number from `least` to `most`.
    [[nodiscard]] double number(const YamlNode& node, std::string_view where, double least,
                                double most);
    // A list of `{name, args}`, args none, a scalar, or a list of scalars.
    [[nodiscard]] std::vector<WrittenFilter> filters(const YamlNode& node, std::string_view where);

  private:
    std::size_t nodes_left_;
};

// The entry named `key`, if the map has it.
[[nodiscard]] const Entry* find_entry(const std::vector<Entry>& entries, std::string_view key);

[[noreturn]] void refuse(int line, std::string reason);

// `text` with its ASCII capitals made small, as the format's words are
// matched.
[[nodiscard]] std::string lower(std::string text);
// "where[N]", numbering a list's items from 1 as a person counts them.
[[nodiscard]] std::string at_index(std::string_view where, std::size_t index);

}  // namespace definitions
