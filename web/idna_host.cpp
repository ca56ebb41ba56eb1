// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/idna_host.h"

#include <unicode/uidna.h>

#include <array>
#include <memory>

namespace {

struct IdnaClose {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// Made once: an ICU IDNA object is immutable once opened, so every thread
// may use the one. Null when ICU cannot make it.
const UIDNA* uts46() {
    static const std::unique_ptr<UIDNA, IdnaClose> idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UIDNA, IdnaClose> opened(
            uidna_openUTS46(UIDNA_USE_STD3_RULES | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                UIDNA_NONTRANSITIONAL_TO_ASCII,
                            &status));
        if (U_FAILURE(status)) opened.reset();
        return opened;
    }();
    return idna.get();
}

}  // namespace

std::optional<std::string> idna_host(std::string_view utf8_host) {
    const UIDNA* idna = uts46();
    // A domain name has at most 253 characters; the room above is for ICU to
    // say that it overflowed rather than to write past the end.
    std::array<char, 512> ascii{};
    if (idna == nullptr || utf8_host.empty() || utf8_host.size() > ascii.size()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna, utf8_host.data(), static_cast<int32_t>(utf8_host.size()),
                               ascii.data(), static_cast<int32_t>(ascii.size()), &info, &status);
    if (U_FAILURE(status) || info.errors != 0 || length <= 0 ||
        length >= static_cast<int32_t>(ascii.size())) {
        return std::nullopt;
    }
    return std::string(ascii.data(), static_cast<std::size_t>(length));
}
