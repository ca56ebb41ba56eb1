// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/icu_converter.h"

ConverterHandle open_gbk_converter() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open("windows-936-2000", &status));
    if (U_FAILURE(status)) return nullptr;
    // "?" is GBK's own substitute already; set here, it cannot depend on
    // ICU's data.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

ConverterHandle open_utf8_converter() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open("UTF-8", &status));
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}
