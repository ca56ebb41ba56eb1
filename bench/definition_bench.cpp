// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// A 1 MB result page of 2,000 table rows read through a site definition as
// the program reads a search's answer: the page parsed, the rows found with
// :has(), and in each row a title (an attribute selector, re_replace, and an
// append that reads a size found with :contains()), its page and its magnet
// link. bench/definition_peer.py does the same work with lxml and cssselect;
// scripts/bench-definitions times both on the same bytes.
//
//   definition_bench --page FILE   writes the page there, prints the rows it
//                                  reads and a checksum of their values for
//                                  the peer to match, and exits

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <variant>

#include "listing_page.h"
#include "search/definitions/definition_loader.h"
#include "search/reading/compiled_site.h"
#include "search/reading/result_reading.h"

namespace {

constexpr int results_per_page = 2000;
constexpr std::string_view page_address = "http://index.test/s/?q=film";

// The page has no tbody; the definition writes one, as many published ones
// do, because the tree is built as a browser builds it.
constexpr std::string_view definition = R"yaml(---
id: index
name: Index
description: "An index site's table of results"
language: en-US
type: public
encoding: UTF-8
links:
  - http://index.test/
search:
  paths:
    - path: s/
  inputs:
    q: "{{ .Keywords }}"
  rows:
    selector: table#searchResult > tbody > tr:has(a[href^="magnet:"])
  fields:
    size:
      selector: font.detDesc:contains("Size")
      filters:
        - name: regexp
          args: "Size ([\\d.]+)"
    title:
      selector: div.detName > a[href*="/torrent/"]
      filters:
        - name: re_replace
          args: ["\\s+(\\d{3,4}p)\\s+x264$", " [$1]"]
        - name: append
          args: " ({{ .Result.size }} GiB)"
    details:
      selector: a.detLink
      attribute: href
    magnet:
      selector: a[href^="magnet:"]
      attribute: href
)yaml";

const std::string& page() {
    static const std::string text = listing_page(results_per_page);
    return text;
}

reading::CompiledSite compiled_site() {
    const definitions::Reading loaded = definitions::load_definition("index.yml", definition);
    if (const std::string* refusal = loaded.refusal()) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        std::exit(1);
    }
    auto compiled = reading::compile_site(*loaded.site(), "index.yml");
    if (const std::string* refusal = std::get_if<std::string>(&compiled)) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        std::exit(1);
    }
    return std::get<reading::CompiledSite>(std::move(compiled));
}

reading::ResultsRead read_page(const reading::CompiledSite& site) {
    TemplateValues values;
    values.keywords = "film";
    return reading::read_results(site, page(), page_address, values);
}

void read_through_definition(benchmark::State& state) {
    const reading::CompiledSite site = compiled_site();
    std::size_t rows = 0;
    for (auto _ : state) {
        const reading::ResultsRead read = read_page(site);
        rows = read.rows.size();
        benchmark::DoNotOptimize(read.rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page().size()));
    state.counters["rows_per_page"] = static_cast<double>(rows);
}
BENCHMARK(read_through_definition)->Unit(benchmark::kMillisecond);

// FNV-1a over each row's title, page and magnet, each ended by a line
// break; the peer computes the same.
std::uint64_t checksum(const reading::ResultsRead& read) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view text) {
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        hash = (hash ^ '\n') * 1099511628211ULL;
    };
    for (const reading::SiteRow& row : read.rows) {
        add(row.title);
        add(row.details);
        add(row.magnet);
    }
    return hash;
}

int write_page(const char* path) {
    std::ofstream file(path, std::ios::binary);
    file << page();
    if (!file.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", path);
        return 1;
    }
    const reading::ResultsRead read = read_page(compiled_site());
    std::printf("rows %zu checksum %016llx\n", read.rows.size(),
                static_cast<unsigned long long>(checksum(read)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--page") == 0) return write_page(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
