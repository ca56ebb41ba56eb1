// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <unicode/ucnv.h>

#include <memory>

// ICU converters, each closed by its owner. Only the text layer's own sources
// include this: ICU is no part of the layer's interface.

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

// GBK with "?" for a character that it lacks; null when ICU cannot open the
// converter or will not take that substitute.
[[nodiscard]] ConverterHandle open_gbk_converter();

// UTF-8 with ICU's own substitute, U+FFFD; null when ICU cannot open it.
[[nodiscard]] ConverterHandle open_utf8_converter();
