// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

struct Torrent;

// The magnet link that names `torrent`: "xt=urn:btih:" and the SHA-1 hash for
// a v1 torrent, "xt=urn:btmh:1220" and the SHA-256 hash (a multihash: 0x12
// for SHA-256, 0x20 for 32 bytes) for a v2 one, both for a hybrid; the name
// as "dn" when there is one; each tracker as "tr", "announce" first and then
// the tiers in order, each address once. Every value is percent-encoded as a
// query component, only RFC 3986's unreserved bytes left as they are.
[[nodiscard]] std::string magnet_link(const Torrent& torrent);
