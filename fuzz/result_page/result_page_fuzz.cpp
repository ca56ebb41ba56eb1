// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "regex/regex_object.h"
#include "search/result_pages.h"
#include "search/texts.h"
#include "text/html_references.h"
#include "text/percent.h"
#include "text/text_ops.h"

namespace {

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The runs of text between tags: a "<" followed by a letter, "/", "!" or
// "?" opens a tag that ends at the next ">"; one that never closes is text,
// and so is the rest of the piece after it.
std::vector<std::string_view> runs_between_tags(std::string_view html) {
    std::vector<std::string_view> runs;
    std::size_t run_start = 0;
    for (std::size_t at = html.find('<'); at != std::string_view::npos;
         at = html.find('<', at + 1)) {
        if (at + 1 >= html.size()) break;
        const char next = html[at + 1];
        const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
        if (!letter && next != '/' && next != '!' && next != '?') continue;
        const std::size_t close = html.find('>', at);
        if (close == std::string_view::npos) break;
        runs.push_back(html.substr(run_start, at - run_start));
        run_start = close + 1;
        at = close;
    }
    runs.push_back(html.substr(run_start));
    return runs;
}

// A title as a browser shows it, found in passes rather than in the one
// pass the program makes: the runs between tags each decoded on their own
// (a reference never spans a tag), then every run of white space made one
// space over the whole, then the ends trimmed.
Text shown_in_passes(const Text& piece) {
    std::string decoded;
    for (const std::string_view run : runs_between_tags(piece.view())) {
        decoded += decode_character_references(Text(run), ReferencePlace::text).str();
    }
    std::string collapsed;
    collapsed.reserve(decoded.size());
    for (const char c : decoded) {
        if (!is_html_space(c)) {
            collapsed += c;
        } else if (collapsed.empty() || collapsed.back() != ' ') {
            collapsed += ' ';
        }
    }
    return trim(Text(std::move(collapsed)));
}

}  // namespace

// The input is a result page as the site sends it; it goes through the same
// steps as a fetched page does in a search.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text page(std::string_view(reinterpret_cast<const char*>(data), size));
    const Text decoded = url_decode(page, true);
    const std::vector<ResultRow> rows = read_result_rows(decoded);

    // Each row takes at least the pattern's own bytes: <a href=""></a></li><li>
    constexpr std::size_t shortest_row = 24;
    fuzz_require(rows.size() <= decoded.size() / shortest_row, "no more rows than the page holds");

    // The pieces the pattern finds, as the page writes them.
    RegexObject pieces;
    static_cast<void>(pieces.create(workflow_texts().result_pattern, decoded));
    fuzz_require(rows.size() == static_cast<std::size_t>(pieces.match_count()),
                 "one row for each match of the pattern");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int match = static_cast<int>(i) + 1;
        fuzz_require(contains(decoded, rows[i].detail_address),
                     "an address is a piece of the page");
        fuzz_require(rows[i].detail_address == pieces.submatch_text(match, 1),
                     "an address is the piece of its row");
        fuzz_require(rows[i].title == shown_in_passes(pieces.submatch_text(match, 2)),
                     "a title is its piece as a browser shows it");
    }
    return 0;
}
