// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A site definition's reading of a 1 MB result page of 2,000 rows: the page
// parsed into a tree, the rows found with :has(), and five fields read in
// each row (attribute prefixes, :contains(), :nth-child()). Also the parse
// alone, and the rows alone, to show where the time goes. With --page FILE
// the program writes the page it reads there and exits, so that another
// reader can be timed on the very same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "listing_page.h"
#include "search/html/html_tree.h"
#include "search/selectors/selector.h"

namespace {

constexpr int rows_per_page = 2000;

const std::string& page() {
    static const std::string text = listing_page(rows_per_page);
    return text;
}

Selector compiled(const char* text) {
    auto parsed = Selector::parse(text);
    if (auto* refusal = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n", text, refusal->c_str());
        std::abort();
    }
    return std::get<Selector>(std::move(parsed));
}

struct Field {
    Selector selector;
    const char* attribute;  // nullptr for the text as shown
};

// The selectors, as a definition would write them.
const char* const row_selector = "table#searchResult tr:has(a[href^=\"magnet:\"])";
struct Reading {
    Selector rows = compiled(row_selector);
    std::vector<Field> fields = {
        {compiled("td:nth-child(2) div.detName > a"), nullptr},
        {compiled("a.detLink"), "href"},
        {compiled("a[href^=\"magnet:\"]"), "href"},
        {compiled("font.detDesc:contains(\"Size\")"), nullptr},
        {compiled("td:nth-last-child(2)"), nullptr},
    };
};

std::size_t read_page(const Reading& reading, std::string_view text) {
    HtmlTree tree = HtmlTree::parse(text);
    std::size_t bytes = 0;
    for (HtmlNode* row : reading.rows.select(tree.document())) {
        for (const Field& field : reading.fields) {
            HtmlNode* found = field.selector.select_first(*row);
            if (found == nullptr) continue;
            if (field.attribute == nullptr) {
                bytes += text_as_shown(*found).size();
            } else if (const std::string* value = attribute(*found, field.attribute)) {
                bytes += value->size();
            }
        }
    }
    return bytes;
}

void read_whole_page(benchmark::State& state) {
    const Reading reading;
    for (auto _ : state) benchmark::DoNotOptimize(read_page(reading, page()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page().size()));
    state.counters["page_bytes"] = static_cast<double>(page().size());
}
BENCHMARK(read_whole_page)->Unit(benchmark::kMillisecond);

void parse_only(benchmark::State& state) {
    for (auto _ : state) {
        HtmlTree tree = HtmlTree::parse(page());
        benchmark::DoNotOptimize(tree.node_count());
    }
}
BENCHMARK(parse_only)->Unit(benchmark::kMillisecond);

void rows_only(benchmark::State& state) {
    const Reading reading;
    HtmlTree tree = HtmlTree::parse(page());
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = reading.rows.select(tree.document()).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(rows_only)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--page") == 0) {
        std::ofstream(argv[2], std::ios::binary) << page();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
