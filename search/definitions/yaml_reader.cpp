// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/yaml_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace definitions {

namespace {

std::string joined(std::string_view where, std::string_view key) {
    std::string path(where);
    if (!path.empty()) path += key.empty() ? ": " : ".";
    path += key;
    return path;
}

const KeyRule* rule_for(std::span<const KeyRule> rules, std::string_view key) {
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [&](const KeyRule& rule) { return rule.key == key; });
    return found == rules.end() ? nullptr : &*found;
}

void check_key(const Entry& entry, std::string_view where, std::span<const KeyRule> rules,
               Unknown unknown) {
    const KeyRule* rule = rule_for(rules, entry.key);
    if (rule == nullptr) {
        if (unknown == Unknown::ignored) return;
        refuse(entry.line, joined(where, entry.key) +
                               ": a key this program does not know, which could change how the "
                               "site is read");
    }
    if (rule->use == KeyUse::refused)
        refuse(entry.line, joined(where, entry.key) + ": " + std::string(rule->why));
}

}  // namespace

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string at_index(std::string_view where, std::size_t index) {
    return std::string(where) + "[" + std::to_string(index + 1) + "]";
}

void refuse(int line, std::string reason) { throw Refused{line, std::move(reason)}; }

void YamlReader::visit(const YamlNode& node) {
    if (nodes_left_ == 0) {
        refuse(node.line,
               "more YAML nodes to read than a site definition has: aliases "
               "that repeat without bound?");
    }
    --nodes_left_;
}

std::vector<Entry> YamlReader::named_entries(const YamlNode& node, std::string_view where,
                                             bool repeatable) {
    visit(node);
    std::vector<Entry> entries;
    if (node.is_null()) return entries;
    if (!node.is_map()) refuse(node.line, std::string(where) + " must be a map of keys to values");
    std::set<std::string, std::less<>> seen;
    for (std::size_t at = 0; at + 1 < node.children.size(); at += 2) {
        const YamlNode& key_node = *node.children[at];
        const YamlNode& value = *node.children[at + 1];
        visit(key_node);
        visit(value);
        const int line = key_node.line;
        if (!key_node.is_scalar()) refuse(line, joined(where, "") + "a key must be text");
        std::string key = key_node.scalar;
        const bool may_repeat = repeatable && key.find('|') != std::string::npos;
        if (!seen.insert(key).second && !may_repeat) {
            refuse(line, joined(where, key) + ": written twice");
        }
        entries.push_back({std::move(key), line, &value});
    }
    return entries;
}

std::vector<Entry> YamlReader::entries(const YamlNode& node, std::string_view where,
                                       std::span<const KeyRule> rules, Unknown unknown) {
    std::vector<Entry> entries = named_entries(node, where);
    check_keys(entries, where, rules, unknown);
    return entries;
}

void YamlReader::check_keys(const std::vector<Entry>& entries, std::string_view where,
                            std::span<const KeyRule> rules, Unknown unknown) const {
    for (const Entry& entry : entries) check_key(entry, where, rules, unknown);
}

std::vector<const YamlNode*> YamlReader::items(const YamlNode& node, std::string_view where) {
    visit(node);
    std::vector<const YamlNode*> items;
    if (node.is_null()) return items;
    if (!node.is_sequence()) refuse(node.line, std::string(where) + " must be a list");
    for (const YamlNode* item : node.children) {
        visit(*item);
        items.push_back(item);
    }
    return items;
}

std::string YamlReader::text(const YamlNode& node, std::string_view where) {
    visit(node);
    if (node.is_null()) return {};
    if (!node.is_scalar()) refuse(node.line, std::string(where) + " must be text");
    return node.scalar;
}

Written YamlReader::written(const YamlNode& node, std::string_view where) {
    std::string value = text(node, where);
    // A value always has a line, even one yaml-cpp made without a place.
    return {std::move(value), std::max(node.line, 1)};
}

bool YamlReader::truth(const YamlNode& node, std::string_view where) {
    const std::string value = lower(text(node, where));
    if (value == "true" || value == "yes" || value == "on") return true;
    if (value == "false" || value == "no" || value == "off") return false;
    refuse(node.line, std::string(where) + " must be true or false");
}

double YamlReader::number(const YamlNode& node, std::string_view where, double least, double most) {
    const std::string value = text(node, where);
    double number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error != std::errc() || stop != end || !std::isfinite(number) ||
        number < least || number > most) {
        refuse(node.line, std::string(where) + " must be a number from " +
                              std::to_string(static_cast<long long>(least)) + " to " +
                              std::to_string(static_cast<long long>(most)));
    }
    return number;
}

std::vector<WrittenFilter> YamlReader::filters(const YamlNode& node, std::string_view where) {
    std::vector<WrittenFilter> filters;
    const std::vector<const YamlNode*> list = items(node, where);
    for (std::size_t index = 0; index < list.size(); ++index) {
        const std::string at = at_index(where, index);
        WrittenFilter filter;
        filter.line = std::max(list[index]->line, 1);
        for (const Entry& entry : entries(*list[index], at, keys::filter(), Unknown::refused)) {
            if (entry.key == "name") {
                filter.name = text(*entry.value, at + ".name");
            } else if (entry.value->is_sequence()) {
                for (const YamlNode* arg : items(*entry.value, at + ".args")) {
                    filter.args.push_back(text(*arg, at + ".args"));
                }
            } else if (!entry.value->is_null()) {
                filter.args.push_back(text(*entry.value, at + ".args"));
            }
        }
        if (filter.name.empty()) refuse(filter.line, at + ": a filter without a name");
        filters.push_back(std::move(filter));
    }
    return filters;
}

const Entry* find_entry(const std::vector<Entry>& entries, std::string_view key) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace definitions
