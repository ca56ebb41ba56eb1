// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "search/torrent/torrent_fault.h"

// The bencoding of a .torrent file, read strictly: the bytes are someone
// else's, and the info-hash is taken over them as they stand, so any second
// way of writing the same value (a leading zero, unsorted keys) is refused
// rather than read. check() walks the bytes once, without recursion and
// without allocating, with a fixed bound on nesting; a Value can only come
// from bytes it has passed, so reading one never meets a malformed byte.
namespace bencode {

// Lists and dictionaries inside each other, the outermost counting as one.
inline constexpr std::size_t max_depth = 64;

enum class Kind { integer, string, list, dictionary };

// One value inside checked bytes, as a view of its own encoding: the bytes
// it views must outlive it.
class Value {
  public:
    [[nodiscard]] Kind kind() const;
    // The value's bytes as they stand in the file, "d" to "e" for a dictionary.
    [[nodiscard]] std::string_view encoded() const { return encoded_; }
    // The integer's value; 0 for any other kind.
    [[nodiscard]] std::int64_t integer() const;
    // The string's bytes; empty for any other kind.
    [[nodiscard]] std::string_view string() const;
    // The value under `key` in a dictionary; nothing when it is absent or
    // this is no dictionary.
    [[nodiscard]] std::optional<Value> find(std::string_view key) const;

    // The items of a list, or the keys and values of a dictionary in turn.
    class Items {
      public:
        [[nodiscard]] std::optional<Value> next();

      private:
        friend class Value;
        explicit Items(std::string_view container);
        std::string_view rest_;
    };
    [[nodiscard]] Items items() const { return Items(encoded_); }

  private:
    friend class Checker;
    explicit Value(std::string_view encoded) : encoded_(encoded) {}
    std::string_view encoded_;
};

struct Checked {
    TorrentFault fault = TorrentFault::none;
    // Where in the bytes the fault lies.
    std::size_t at = 0;
    // The whole of the bytes as one value, when there was no fault.
    std::optional<Value> value;
};

// Whether `bytes` are exactly one well-formed value, in the one form the
// encoding allows for it.
[[nodiscard]] Checked check(std::string_view bytes);

}  // namespace bencode
