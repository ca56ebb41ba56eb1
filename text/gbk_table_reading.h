// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

// The GBK tables as ICU's converter has them, read off it once per process.
// Only the text layer's own conversions include this.
namespace gbk_tables {

// A zero entry means "not in the table": no GBK pair gives U+0000 and no
// character above ASCII gives the byte 0x00.
struct Tables {
    std::array<char16_t, 0x10000> unit_of_pair{};        // lead << 8 | trail
    std::array<std::uint16_t, 0x10000> bytes_of_unit{};  // one byte, or lead << 8 | trail
    // ICU filled in every entry and ASCII converts to and from itself;
    // without that the tables are unused.
    bool usable = false;
};

// Read at the first call, from whichever thread makes it; a call on another
// thread meanwhile waits for the tables rather than reading them twice.
[[nodiscard]] const Tables& tables();

}  // namespace gbk_tables
