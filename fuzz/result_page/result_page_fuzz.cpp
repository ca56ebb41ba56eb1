// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "regex/regex_object.h"
#include "search/page_reading.h"
#include "search/page_text.h"
#include "search/result_pages.h"
#include "search/texts.h"
#include "text/html_references.h"
#include "text/percent.h"
#include "text/text_ops.h"
#include "web/url_resolve.h"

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

// Stands for a no-break space while the blanks are collapsed: a piece that
// holds this byte itself, or a reference to it, is not checked.
constexpr char no_break_mark = '\x01';

// A run between tags with its references decoded, each no-break space as
// the mark; nothing when a reference stands for the mark itself.
std::optional<std::string> decoded_run(std::string_view run) {
    std::string decoded;
    for (std::size_t at = 0; at < run.size();) {
        if (run[at] != '&') {
            decoded += run[at++];
            continue;
        }
        std::string reference;
        const ReferenceRead read =
            append_character_reference(run, at, ReferencePlace::text, reference);
        if (read.taken == 0) {
            decoded += run[at++];
            continue;
        }
        if (reference.find(no_break_mark) != std::string::npos) return std::nullopt;
        decoded += read.no_break_space ? std::string(1, no_break_mark) : reference;
        at += read.taken;
    }
    return decoded;
}

// A title as a browser shows it, found in passes rather than in the one
// pass the program makes: the runs between tags each decoded on their own
// (a reference never spans a tag), then every run of white space made one
// space over the whole and the spaces at the ends left out, then each
// no-break space shown as a space, and the whole trimmed when a full-width
// space stands at an end. Nothing for a piece that holds the mark.
std::optional<Text> shown_in_passes(const Text& piece) {
    if (piece.view().find(no_break_mark) != std::string_view::npos) return std::nullopt;
    std::string decoded;
    for (const std::string_view run : runs_between_tags(piece.view())) {
        const std::optional<std::string> run_decoded = decoded_run(run);
        if (!run_decoded) return std::nullopt;
        decoded += *run_decoded;
    }
    std::string collapsed;
    collapsed.reserve(decoded.size());
    for (const char c : decoded) {
        if (!is_html_space(c)) {
            collapsed += c;
        } else if (!collapsed.empty() && collapsed.back() != ' ') {
            collapsed += ' ';
        }
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    for (char& c : collapsed) {
        if (c == no_break_mark) c = ' ';
    }
    const std::string_view full_width_space = "\xA1\xA1";
    const bool trimmed = std::string_view(collapsed).starts_with(full_width_space) ||
                         std::string_view(collapsed).ends_with(full_width_space);
    Text shown(std::move(collapsed));
    return trimmed ? trim(shown) : shown;
}

}  // namespace

// The charsets a page's header may name: the first byte of the input picks
// one, so that the page is read in it as a fetched page is.
constexpr std::array<const char*, 4> content_types = {"text/html", "text/html; charset=utf-8",
                                                      "text/html; charset=gbk",
                                                      "text/html; charset=iso-8859-1"};

// The input is a result page as the site sends it, after a byte that picks
// its header's charset; it goes through the unit a search reads its pages
// with, read from an address its hrefs resolve against.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Page page{.body = Bytes(data + 1, size - 1),
                    .outcome = FetchOutcome::answered,
                    .status = 200,
                    .content_type = Text(content_types[data[0] % content_types.size()]),
                    .address = Text("http://fuzz.example/s/k/1/"),
                    .moved_for_good_to = {}};
    const std::vector<ResultRow> rows = finished_rows(page);
    const Text decoded = searched_page_text(page.address, page);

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
        const Text href =
            decode_character_references(pieces.submatch_text(match, 1), ReferencePlace::attribute);
        fuzz_require(rows[i].detail_address == whole_address(page.address, href),
                     "an address is the piece of its row, made whole against the page's");
        fuzz_require(
            starts_with_ignoring_case(rows[i].detail_address, "http:") ||
                starts_with_ignoring_case(rows[i].detail_address, "https:") ||
                !reference_scheme(href).empty(),
            "an address is whole on the page's site, or its href names a scheme of its own");
        const std::optional<Text> shown = shown_in_passes(pieces.submatch_text(match, 2));
        fuzz_require(!shown || rows[i].title == *shown,
                     "a title is its piece as a browser shows it");
    }
    return 0;
}
