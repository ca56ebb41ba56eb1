// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/support/fuzz_input.h"
#include "regex/dotnet_regex.h"

// Parts: a .NET pattern, a subject, a .NET replacement. Whatever the pattern,
// compiling gives a regex or a reason; whatever the subject, a run ends
// (matched, no match, or gave up) and its answers agree with each other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    const std::string pattern = input.part(0).str();
    const std::string subject = input.part(1).str();
    const std::string replacement = input.part(2).str();

    auto compiled = DotnetRegex::compile(pattern);
    if (const auto* refusal = std::get_if<std::string>(&compiled)) {
        fuzz_require(!refusal->empty(), "a refusal says why");
        return 0;
    }
    const DotnetRegex& regex = std::get<DotnetRegex>(compiled);

    const DotnetRegex::Search found = regex.search(subject);
    fuzz_require(regex.found_in(subject) == (found.outcome == DotnetRegex::Outcome::matched),
                 "found_in agrees with search");
    if (found.outcome == DotnetRegex::Outcome::matched) {
        fuzz_require(!found.groups.empty(), "a match has its group 0");
        fuzz_require(regex.first_match(subject) == found.groups, "first_match agrees with search");
    }

    // Replacing every match by itself gives the subject back, as the engine
    // reads it (invalid UTF-8 as U+FFFD), which a regex that never matches
    // shows.
    const auto never = std::get<DotnetRegex>(DotnetRegex::compile("(?!)"));
    const auto as_read = never.replace(subject, "");
    fuzz_require(as_read.has_value(), "a regex that never matches never gives up");
    const auto itself = regex.replace(subject, "$0");
    fuzz_require(!itself || itself == as_read, "every match replaced by itself changes nothing");
    if (found.outcome == DotnetRegex::Outcome::no_match) {
        fuzz_require(regex.replace(subject, replacement).value_or(*as_read) == *as_read,
                     "without a match nothing is replaced");
    }
    return 0;
}
