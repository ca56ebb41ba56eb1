// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/definitions/site_definition.h"

// Which fields of a row are read. The program shows a result's title and
// follows its details, download, magnet or infohash; the size, the seeders,
// the date and the rest are never shown, so they are read only when one of
// those reads them (.Result.NAME in a template or a filter's argument), or
// when they take something out of the row (`remove`) before one of them is
// read, which changes what that one finds.
namespace reading {

// The name a field is kept by: what the file writes before any "|".
[[nodiscard]] std::string result_name(std::string_view written);

// The NAMEs of every ".Result.NAME" written in `text`.
[[nodiscard]] std::vector<std::string> results_named_in(std::string_view text);

// The indexes of the fields to read, in the order written.
[[nodiscard]] std::vector<std::size_t> fields_to_read(
    const std::vector<definitions::Field>& fields);

}  // namespace reading
