// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regex/dotnet_regex.h"

#include <unicode/unistr.h>

#include "regex/compiled_pattern.h"
#include "regex/dotnet_translation.h"

namespace {

// Longer than any pattern a site definition writes; a longer one is refused
// before the translation and the engine spend time on it.
constexpr std::size_t longest_pattern = std::size_t{16} * 1024;

// Invalid UTF-8 becomes U+FFFD, so the engine, which matches without a UTF
// check, only ever sees valid UTF-16.
std::u16string to_utf16(std::string_view utf8) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

std::string to_utf8(std::u16string_view utf16) {
    std::string out;
    icu::UnicodeString(false, utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(out);
    return out;
}

// .NET's defaults: case matters, "^" and "$" at the ends only, "$" also
// before a final line feed.
constexpr PatternOptions dotnet_options{.caseless = false,
                                        .multiline = false,
                                        .unicode = true,
                                        .dollar_end_only = false,
                                        .circumflex_after_final_newline = true};

}  // namespace

DotnetRegex::DotnetRegex(std::shared_ptr<const CompiledPattern> pattern,
                         std::shared_ptr<const DotnetTranslation> translation)
    : pattern_(std::move(pattern)), translation_(std::move(translation)) {}

std::variant<DotnetRegex, std::string> DotnetRegex::compile(std::string_view pattern) {
    if (pattern.size() > longest_pattern) {
        return "pattern is longer than " + std::to_string(longest_pattern) + " bytes";
    }
    auto translated = translate_dotnet_pattern(pattern);
    if (auto* refusal = std::get_if<std::string>(&translated)) return std::move(*refusal);
    auto translation = std::make_shared<const DotnetTranslation>(
        std::move(std::get<DotnetTranslation>(translated)));

    auto compiled =
        CompiledPattern::compile_or_reason(to_utf16(translation->pcre2_pattern), dotnet_options);
    if (auto* refusal = std::get_if<std::string>(&compiled)) return std::move(*refusal);
    std::shared_ptr<const CompiledPattern> code =
        std::move(std::get<std::unique_ptr<CompiledPattern>>(compiled));
    return DotnetRegex(std::move(code), std::move(translation));
}

std::variant<DotnetRegex::Replacement, std::string> DotnetRegex::translate_replacement(
    std::string_view replacement) const {
    auto translated = translate_dotnet_replacement(replacement, *translation_);
    if (auto* refusal = std::get_if<std::string>(&translated)) return std::move(*refusal);
    return Replacement(to_utf16(std::get<Pcre2Replacement>(translated).text));
}

std::optional<std::string> DotnetRegex::replace(std::string_view subject,
                                                std::string_view replacement) const {
    const auto translated = translate_replacement(replacement);
    if (const auto* ready = std::get_if<Replacement>(&translated)) return replace(subject, *ready);
    return std::nullopt;
}

std::optional<std::string> DotnetRegex::replace(std::string_view subject,
                                                const Replacement& replacement) const {
    const std::optional<std::u16string> replaced =
        pattern_->substitute(to_utf16(subject), replacement.pcre2_form_, true);
    if (!replaced) return std::nullopt;
    return to_utf8(*replaced);
}

DotnetRegex::Search DotnetRegex::search(std::string_view subject) const {
    const std::u16string units = to_utf16(subject);
    const std::optional<MatchTable> table = pattern_->find(units, false);
    if (!table) return {.outcome = Outcome::gave_up, .groups = {}};
    if (table->count() == 0) return {.outcome = Outcome::no_match, .groups = {}};
    Search found{.outcome = Outcome::matched, .groups = {}};
    found.groups.reserve(translation_->pcre2_group.size());
    for (const int pcre2_group : translation_->pcre2_group) {
        const MatchTable::Span span = table->span(0, pcre2_group);
        found.groups.push_back(
            span.set ? to_utf8(std::u16string_view(units).substr(span.begin, span.end - span.begin))
                     : std::string());
    }
    return found;
}

std::optional<std::vector<std::string>> DotnetRegex::first_match(std::string_view subject) const {
    Search found = search(subject);
    if (found.outcome != Outcome::matched) return std::nullopt;
    return std::move(found.groups);
}

bool DotnetRegex::found_in(std::string_view subject) const {
    const std::optional<MatchTable> table = pattern_->find(to_utf16(subject), false);
    return table && table->count() > 0;
}
