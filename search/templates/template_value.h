// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TemplateValues;

// What an expression of a template stands for while it renders: nothing (a
// value the search does not have, .False), a truth (what eq, ne and not
// give), a whole number, a text, or the list of categories.
struct Value {
    enum class Kind { nothing, truth, number, text, list };
    Kind kind = Kind::nothing;
    bool truth = false;
    long long number = 0;
    std::string text;
    const std::vector<std::string>* list = nullptr;
};

// Go's truth: false, 0, nothing, the empty text and the empty list are
// false; everything else is true.
[[nodiscard]] bool is_true(const Value& value);

// The value as a template prints it: nothing prints as the empty text, a
// truth as "true" or "false", a list as Go prints a slice ("[a b]").
[[nodiscard]] std::string text_of(const Value& value);

// eq's comparison. The definition format compares texts, so two values of
// different kinds compare as the texts they print; two truths or two
// numbers compare as such.
[[nodiscard]] bool values_equal(const Value& left, const Value& right);

[[nodiscard]] Value text_value(std::string text);
[[nodiscard]] Value truth_value(bool truth);
[[nodiscard]] Value number_value(long long number);
