// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string_view>

// Every key of the definition format, block by block, sorted by what it
// means for a keyword search that ends in a magnet link: read into the
// model, ignored because it changes nothing such a search reads, or refused
// because it changes the reading in a way this program does not build. The
// tables are in definition_keys.cpp, each entry with its reason.
namespace definitions {

enum class KeyUse { read, ignored, refused };

struct KeyRule {
    std::string_view key;
    KeyUse use = KeyUse::read;
    // For a refused key: why, as a refusal shows it.
    std::string_view why;
};

// What a key that no table knows means for its block.
enum class Unknown {
    // At the top level: descriptions of the site for the servers.
    ignored,
    // In the blocks that say how pages are read: it could change the reading.
    refused,
};

namespace keys {
[[nodiscard]] std::span<const KeyRule> top();
[[nodiscard]] std::span<const KeyRule> setting();
[[nodiscard]] std::span<const KeyRule> search();
[[nodiscard]] std::span<const KeyRule> path();
[[nodiscard]] std::span<const KeyRule> response();
[[nodiscard]] std::span<const KeyRule> rows();
[[nodiscard]] std::span<const KeyRule> field();
[[nodiscard]] std::span<const KeyRule> error();
[[nodiscard]] std::span<const KeyRule> filter();
[[nodiscard]] std::span<const KeyRule> download();
[[nodiscard]] std::span<const KeyRule> download_selector();
[[nodiscard]] std::span<const KeyRule> infohash();
[[nodiscard]] std::span<const KeyRule> before();
}  // namespace keys

}  // namespace definitions
