// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The filters that turn one UTF-8 value into another without a regular
// expression, each as the format's documentation describes it. Invalid UTF-8
// in a value is read as U+FFFD where characters are read.
namespace value_filters {

// Every `from` replaced by `to`, left to right; `from` is not empty.
[[nodiscard]] std::string replaced(std::string_view value, std::string_view from,
                                   std::string_view to);

// The piece at `index` (from 0) between the `separator`s; empty when there
// are fewer pieces.
[[nodiscard]] std::string split_piece(std::string_view value, std::string_view separator,
                                      std::size_t index);

// Without the characters of `characters` at both ends; with none given,
// without white space (Unicode's White_Space, the no-break space included).
[[nodiscard]] std::string trimmed(std::string_view value, std::string_view characters);

// Unicode's full case mappings, in no particular language.
[[nodiscard]] std::string lower_case(std::string_view value);
[[nodiscard]] std::string upper_case(std::string_view value);

// Form decoding: "+" is a space, "%" and two hexadecimal digits a byte.
[[nodiscard]] std::string url_decoded(std::string_view value);
// Its inverse for an address: a space becomes "+", and every byte that is
// neither unreserved nor reserved in an address is percent-encoded, so the
// address's own ":/?&=" stay.
[[nodiscard]] std::string url_encoded(std::string_view value);

// The value of the first parameter `name` in the query of `address`, as
// written (not decoded); empty when there is none.
[[nodiscard]] std::string query_parameter(std::string_view address, std::string_view name);

// Without the characters no file name may hold on any common system:
// < > : " / \ | ? * and the control characters.
[[nodiscard]] std::string valid_filename(std::string_view value);

// Letters without their combining marks ("Š" is "S"); letters that are no
// letter plus a mark ("Đ") stay.
[[nodiscard]] std::string without_diacritics(std::string_view value);

}  // namespace value_filters
