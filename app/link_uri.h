// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;

// A link as it leaves the program, for xdg-open and for the clipboard alike:
// its URI form, percent-encoded where a URI must be (a space, a name in
// Chinese), so that it pastes whole into a client or a chat and every reader
// gets the same link. Escapes already there stay as they are. A text that no
// URI can be made of (a host with a space in it) is given as it stands, not
// lost.
[[nodiscard]] QString link_uri(const QString& link);
