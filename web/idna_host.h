// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The ASCII form of a host name written in UTF-8 letters beyond ASCII, as
// browsers and curl reach it (IDNA of UTS #46, nontransitional): "例.com"
// gives "xn--fsq.com". Only letters, digits and "-" may come out, so no
// character that maps to "/", ":" or "@" can move the host. Nothing when the
// name is no valid international domain name (or not UTF-8 at all).
// Any thread.
[[nodiscard]] std::optional<std::string> idna_host(std::string_view utf8_host);
