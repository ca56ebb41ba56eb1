// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 text written in another charset, as a browser writes a form's values
// for a page in that charset: a character the charset lacks becomes its
// decimal character reference ("&#8364;"). Nothing when ICU knows no charset
// by the name `charset`. Safe to call from any number of threads at once.
[[nodiscard]] std::optional<std::string> utf8_in_charset(std::string_view utf8,
                                                         std::string_view charset);

// The bytes as an application/x-www-form-urlencoded value: ASCII letters,
// digits and "*-._" as they are, a space as "+", every other byte as "%" and
// two upper-case hexadecimal digits.
[[nodiscard]] std::string form_encoded(std::string_view bytes);
