// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/templates/template_value.h"

#include <utility>

bool is_true(const Value& value) {
    switch (value.kind) {
        case Value::Kind::nothing:
            return false;
        case Value::Kind::truth:
            return value.truth;
        case Value::Kind::number:
            return value.number != 0;
        case Value::Kind::text:
            return !value.text.empty();
        case Value::Kind::list:
            return value.list != nullptr && !value.list->empty();
    }
    return false;
}

std::string text_of(const Value& value) {
    switch (value.kind) {
        case Value::Kind::nothing:
            return {};
        case Value::Kind::truth:
            return value.truth ? "true" : "false";
        case Value::Kind::number:
            return std::to_string(value.number);
        case Value::Kind::text:
            return value.text;
        case Value::Kind::list:
            break;
    }
    std::string printed = "[";
    if (value.list != nullptr) {
        for (const std::string& item : *value.list) {
            if (printed.size() > 1) printed += ' ';
            printed += item;
        }
    }
    return printed + "]";
}

bool values_equal(const Value& left, const Value& right) {
    if (left.kind == right.kind && left.kind == Value::Kind::truth) {
        return left.truth == right.truth;
    }
    if (left.kind == right.kind && left.kind == Value::Kind::number) {
        return left.number == right.number;
    }
    return text_of(left) == text_of(right);
}

Value text_value(std::string text) {
    Value value;
    value.kind = Value::Kind::text;
    value.text = std::move(text);
    return value;
}

Value truth_value(bool truth) {
    Value value;
    value.kind = Value::Kind::truth;
    value.truth = truth;
    return value;
}

Value number_value(long long number) {
    Value value;
    value.kind = Value::Kind::number;
    value.number = number;
    return value;
}
