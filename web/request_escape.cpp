// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/request_escape.h"

#include "text/percent.h"

std::string escape_request_bytes(std::string_view text, bool escape_space) {
    return percent_escaped(text, [escape_space](unsigned char byte) {
        // Bytes below 0x20 (CR and LF among them) and DEL are escaped; bytes from 0x80 up pass
        // through as written.
        return byte < 0x20 || byte == 0x7F || (escape_space && byte == ' ');
    });
}
