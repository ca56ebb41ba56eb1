// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/gbk_compose.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include "text/gbk_table_reading.h"

namespace gbk_tables {
namespace {

// Read apart from the tables, at the first composition: most runs compose
// nothing, and the normalizer's data is then never loaded.
struct Composites {
    // The precomposed characters of GBK by their base << 16 | mark, sorted,
    // and the marks that any of them takes.
    std::vector<std::pair<std::uint32_t, char16_t>> by_parts;
    std::bitset<0x10000> composing_mark;
};

std::uint32_t composite_key(char16_t base, char16_t mark) {
    return static_cast<std::uint32_t>(base) << 16 | mark;
}

// Whether `unit` is a character that GBK holds ("?" is what the table gives
// for the characters that it lacks).
bool in_gbk(const Tables& tables, unsigned unit) {
    return tables.bytes_of_unit[unit] != 0 && tables.bytes_of_unit[unit] != '?';
}

// Every GBK character that the normalizer composes from one character and
// one combining mark. A compatibility ideograph decomposes to a single
// character, not a pair, and so is never made out of its unified twin; pairs
// that composition leaves alone (the exclusions) stay out as well.
Composites read_composites(const Tables& tables) {
    Composites composites;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return composites;
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        if (!in_gbk(tables, unit)) continue;
        UChar pair[4];
        status = U_ZERO_ERROR;
        const int32_t length =
            unorm2_getRawDecomposition(nfc, static_cast<UChar32>(unit), pair, 4, &status);
        if (U_FAILURE(status) || length != 2 || U16_IS_SURROGATE(pair[0]) ||
            U16_IS_SURROGATE(pair[1]) || u_getCombiningClass(pair[1]) == 0 ||
            unorm2_composePair(nfc, pair[0], pair[1]) != static_cast<UChar32>(unit)) {
            continue;
        }
        composites.by_parts.emplace_back(composite_key(pair[0], pair[1]),
                                         static_cast<char16_t>(unit));
        composites.composing_mark.set(pair[1]);
    }
    std::sort(composites.by_parts.begin(), composites.by_parts.end());
    return composites;
}

const Composites& composites() {
    static const Composites instance = read_composites(tables());
    return instance;
}

// The precomposed GBK character for `base` followed by `mark`; 0 for none.
char16_t composite_of(const Composites& composites, char16_t base, char16_t mark) {
    if (!composites.composing_mark[mark]) return 0;
    const std::uint32_t key = composite_key(base, mark);
    const auto found = std::lower_bound(composites.by_parts.begin(), composites.by_parts.end(),
                                        std::pair<std::uint32_t, char16_t>(key, 0));
    return found != composites.by_parts.end() && found->first == key ? found->second : 0;
}

}  // namespace

bool compose(std::u16string_view units, std::u16string& out) {
    const Composites& table = composites();
    const auto first_mark = std::find_if(units.begin(), units.end(),
                                         [&](char16_t unit) { return table.composing_mark[unit]; });
    if (first_mark == units.end()) return false;
    out.assign(units.begin(), first_mark);
    bool composed = false;
    for (auto unit = first_mark; unit != units.end(); ++unit) {
        // The last unit out may be a composite already, which the next mark
        // builds on.
        const char16_t composite = out.empty() ? 0 : composite_of(table, out.back(), *unit);
        if (composite != 0) {
            out.back() = composite;
            composed = true;
        } else {
            out.push_back(*unit);
        }
    }
    return composed;
}

}  // namespace gbk_tables
