// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The text of a Go interpreted string literal, given what stands between its
// quotes. Go's escapes are decoded as Go decodes them: \a \b \f \n \r \t \v
// \\ \" and \NNN (octal), \xHH, \uHHHH, \UHHHHHHHH. Any other backslash is
// kept as written, with what follows it: Go would refuse the template, but
// site definitions write regular expressions such as "\s+" or "\d" in their
// literals, and those reach the pattern as they stand.
[[nodiscard]] std::string decode_go_quoted(std::string_view body);

// The text of a raw string literal, given what stands between its
// backquotes: as written, without carriage returns, as Go reads it.
[[nodiscard]] std::string decode_go_raw(std::string_view body);
