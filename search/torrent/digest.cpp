// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/digest.h"

#include <openssl/evp.h>

#include <memory>

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// `out` receives the digest of `bytes` under `method`; false when libcrypto
// fails at any step or the digest is not out's size.
bool digest_into(const EVP_MD* method, std::string_view bytes, std::span<unsigned char> out) {
    const DigestContext context(EVP_MD_CTX_new());
    if (!context || method == nullptr) return false;
    unsigned int size = 0;
    return EVP_DigestInit_ex(context.get(), method, nullptr) == 1 &&
           EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
           static_cast<std::size_t>(EVP_MD_get_size(method)) == out.size() &&
           EVP_DigestFinal_ex(context.get(), out.data(), &size) == 1 && size == out.size();
}

}  // namespace

std::optional<Sha1Digest> sha1_of(std::string_view bytes) {
    Sha1Digest digest{};
    if (!digest_into(EVP_sha1(), bytes, digest)) return std::nullopt;
    return digest;
}

std::optional<Sha256Digest> sha256_of(std::string_view bytes) {
    Sha256Digest digest{};
    if (!digest_into(EVP_sha256(), bytes, digest)) return std::nullopt;
    return digest;
}

std::string hex_of(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}
