// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/torrent/bencode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/torrent/fault_printer.h"

namespace {

std::string nested_lists(std::size_t depth) {
    return std::string(depth, 'l') + std::string(depth, 'e');
}

TEST(Bencode, TakesEachValueInItsOneForm) {
    const std::vector<std::string> sound = {
        "i0e",
        "i-3e",
        "i9223372036854775807e",
        "i-9223372036854775808e",
        "0:",
        "3:a:e",
        "le",
        "de",
        "li1e3:abcdee",
        "d1:ai1e1:bli2eee",
        // Raw byte order: 0x7F sorts before 0x80, as unsigned bytes do.
        "d1:\x7fi1e1:\x80i2ee",
        // A key that is a prefix sorts first.
        "d1:ai1e2:aai2ee",
        nested_lists(bencode::max_depth),
    };
    for (const std::string& bytes : sound) {
        const bencode::Checked checked = bencode::check(bytes);
        EXPECT_EQ(checked.fault, TorrentFault::none) << bytes;
        ASSERT_TRUE(checked.value.has_value()) << bytes;
        EXPECT_EQ(checked.value->encoded(), bytes);
    }
}

struct Refusal {
    const char* name;
    std::string bytes;
    TorrentFault fault;
    std::size_t at;
};

TEST(Bencode, RefusesEachFaultWithItsReasonAndPlace) {
    using enum TorrentFault;
    const std::vector<Refusal> cases = {
        {"nothing", "", ends_early, 0},
        {"integer cut", "i12", ends_early, 3},
        {"list not closed", "li1e", ends_early, 4},
        {"dictionary without its last value", "d1:a", ends_early, 4},
        {"length cut", "12", ends_early, 2},
        {"value after the top one", "i1ei2e", runs_past_end, 3},
        {"closing byte too many", "lee", runs_past_end, 2},
        {"string past the end", "5:abc", string_too_long, 0},
        {"length beyond any size", "99999999999999999999999:x", string_too_long, 0},
        {"string past its list's end", "l4:abe", string_too_long, 1},
        {"negative zero", "i-0e", bad_integer, 0},
        {"leading zero", "i01e", bad_integer, 0},
        {"no digits", "ie", bad_integer, 0},
        {"sign alone", "i-e", bad_integer, 0},
        {"plus sign", "i+1e", bad_integer, 0},
        {"blank inside", "i 1e", bad_integer, 0},
        {"above 64 bits", "i9223372036854775808e", bad_integer, 0},
        {"below 64 bits", "i-9223372036854775809e", bad_integer, 0},
        {"length with a leading zero", "03:abc", bad_string_length, 0},
        {"length not ended by a colon", "3x", bad_string_length, 0},
        {"byte that starts nothing", "x", unexpected_byte, 0},
        {"byte inside a list", "li1exe", unexpected_byte, 4},
        {"key without a value", "d1:ae", unexpected_byte, 4},
        {"integer key", "di1ei2ee", key_not_string, 1},
        {"list key", "dlei1ee", key_not_string, 1},
        {"keys out of order", "d1:bi1e1:ai2ee", keys_out_of_order, 7},
        {"key repeated", "d1:ai1e1:ai2ee", keys_out_of_order, 7},
        {"keys in signed byte order", "d1:\x80i1e1:\x7fi2ee", keys_out_of_order, 7},
        {"one level too deep", nested_lists(bencode::max_depth + 1), nested_too_deep,
         bencode::max_depth},
        {"a dictionary too deep", std::string(bencode::max_depth, 'l') + "de", nested_too_deep,
         bencode::max_depth},
    };
    for (const Refusal& refusal : cases) {
        const bencode::Checked checked = bencode::check(refusal.bytes);
        EXPECT_EQ(checked.fault, refusal.fault) << refusal.name;
        EXPECT_EQ(checked.at, refusal.at) << refusal.name;
        EXPECT_FALSE(checked.value.has_value()) << refusal.name;
    }
}

// A megabyte of open lists is refused at the bound, without a stack frame or
// an allocation per level.
TEST(Bencode, StopsDeepNestingAtTheBound) {
    const std::string deep(1 << 20, 'l');
    const bencode::Checked checked = bencode::check(deep);
    EXPECT_EQ(checked.fault, TorrentFault::nested_too_deep);
    EXPECT_EQ(checked.at, bencode::max_depth);
}

TEST(Bencode, ReadsValuesOfCheckedBytes) {
    using namespace std::string_literals;
    const std::string bytes =
        "d3:bigi-9223372036854775808e4:listli7e2:hilee6:nestedd1:xi1ee4:text5:a\0b:ce"s;
    const bencode::Checked checked = bencode::check(bytes);
    ASSERT_EQ(checked.fault, TorrentFault::none);
    const bencode::Value& root = *checked.value;
    EXPECT_EQ(root.kind(), bencode::Kind::dictionary);
    EXPECT_EQ(root.find("big")->integer(), INT64_MIN);
    EXPECT_EQ(root.find("text")->string(), "a\0b:c"s);
    EXPECT_EQ(root.find("nested")->find("x")->integer(), 1);
    EXPECT_EQ(root.find("nested")->encoded(), "d1:xi1ee");
    EXPECT_FALSE(root.find("missing").has_value());
    EXPECT_FALSE(root.find("list")->find("hi").has_value()) << "a list has no keys";

    bencode::Value::Items items = root.find("list")->items();
    std::vector<std::string_view> encoded;
    while (const std::optional<bencode::Value> item = items.next()) {
        encoded.push_back(item->encoded());
    }
    EXPECT_EQ(encoded, (std::vector<std::string_view>{"i7e", "2:hi", "le"}));
    EXPECT_EQ(root.find("big")->string(), "") << "an integer has no string";
    EXPECT_EQ(root.find("text")->integer(), 0) << "a string has no integer";
}

}  // namespace
