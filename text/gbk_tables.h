// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Table-driven GBK conversions for the texts that pages are made of: ASCII,
// well-formed GBK pairs, well-formed UTF-8 of the Basic Multilingual Plane.
// The tables are read off the ICU converter itself, a row of characters per
// call (gbk_table_reading.h), so every result equals ICU's. Each function gives
// false, with `out` in an unspecified state, when the input holds anything
// else (a broken pair, a lone 0x80 or 0xFF, malformed UTF-8, a supplementary
// character, a lone surrogate); the caller then converts the whole text with
// ICU.
namespace gbk_tables {

[[nodiscard]] bool gbk_to_units(std::string_view gbk, std::u16string& out);
[[nodiscard]] bool units_to_gbk(std::u16string_view units, std::string& out);
[[nodiscard]] bool utf8_to_gbk(std::string_view utf8, std::string& out);
// utf8_to_gbk of what url_decode makes of `encoded`, in one pass.
[[nodiscard]] bool percent_utf8_to_gbk(std::string_view encoded, std::string& out);

// Reads the tables off ICU now instead of at the first conversion that needs
// them. Safe from any thread; a conversion on another thread meanwhile waits
// for the tables rather than reading them twice.
void read_tables();

}  // namespace gbk_tables
