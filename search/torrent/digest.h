// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The two hashes a torrent is known by, over libcrypto. Nothing is given when
// libcrypto refuses (a FIPS-only provider without SHA-1, no memory): a hash
// that could not be taken must not read as some hash.
using Sha1Digest = std::array<unsigned char, 20>;
using Sha256Digest = std::array<unsigned char, 32>;

[[nodiscard]] std::optional<Sha1Digest> sha1_of(std::string_view bytes);
[[nodiscard]] std::optional<Sha256Digest> sha256_of(std::string_view bytes);

// Lower-case hexadecimal, two digits a byte.
[[nodiscard]] std::string hex_of(std::span<const unsigned char> bytes);
