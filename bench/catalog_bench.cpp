// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the catalog of site definitions takes to read a folder of 600
// files, each about the size and shape of a published definition (caps with
// forty categories, settings, two paths, a dozen fields with filters, a
// download block): listing, reading and converting every file, as
// --list-sites and the window's site list do.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "search/definitions/site_catalog.h"

namespace {

namespace fs = std::filesystem;

constexpr int file_count = 600;

std::string definition(int number) {
    const std::string id = "site" + std::to_string(number);
    std::string yaml =
        "---\nid: " + id + "\nname: Site " + std::to_string(number) +
        "\ndescription: \"A public site for the benchmark\"\nlanguage: en-US\ntype: public\n"
        "encoding: UTF-8\nrequestDelay: 2\nlinks:\n  - https://" +
        id + ".example/\n  - https://mirror." + id + ".example/\nlegacylinks:\n  - https://old." +
        id + ".example/\n\ncaps:\n  categorymappings:\n";
    for (int category = 0; category < 40; ++category) {
        yaml += "    - {id: " + std::to_string(category) + ", cat: Movies, desc: \"Category " +
                std::to_string(category) + "\"}\n";
    }
    yaml +=
        "  modes:\n    search: [q]\n    tv-search: [q, season, ep]\n\n"
        "settings:\n  - name: sort\n    type: select\n    label: Sort\n    default: time\n"
        "    options:\n      time: created\n      size: size\n      seeds: seeders\n"
        "  - name: info\n    type: info\n    label: About\n    default: Public site.\n\n"
        "search:\n  paths:\n    - path: \"{{ if .Keywords }}search/{{ .Keywords }}/1/{{ else "
        "}}recent/{{ end }}\"\n"
        "    - path: more/\n      inputs:\n        page: 2\n"
        "  inputs:\n    sort: \"{{ .Config.sort }}\"\n  keywordsfilters:\n"
        "    - name: re_replace\n      args: [\"[^a-zA-Z0-9]+\", \" \"]\n"
        "  rows:\n    selector: table.results > tbody > tr:has(a[href^=\"/torrent/\"])\n"
        "    filters:\n      - name: andmatch\n"
        "  fields:\n";
    for (const char* field :
         {"category", "title", "details", "download", "magnet", "size", "seeders", "leechers",
          "grabs", "date", "downloadvolumefactor", "uploadvolumefactor"}) {
        yaml += "    " + std::string(field) + ":\n      selector: td:nth-child(2) a[href^=\"/" +
                field +
                "/\"]\n      attribute: href\n      filters:\n        - name: replace\n"
                "          args: [\"/" +
                field +
                "/\", \"\"]\n        - name: regexp\n"
                "          args: \"(\\\\d+)\"\n        - name: trim\n";
    }
    yaml +=
        "download:\n  selectors:\n    - selector: a[href^=\"magnet:?\"]\n      attribute: href\n";
    return yaml;
}

class DefinitionFolder {
  public:
    DefinitionFolder() {
        char name[] = "/tmp/catalog-bench-XXXXXX";
        if (::mkdtemp(name) == nullptr)
            throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        folder_ = name;
        for (int number = 0; number < file_count; ++number) {
            std::ofstream(folder_ / ("site" + std::to_string(number) + ".yml"))
                << definition(number);
        }
    }
    ~DefinitionFolder() { fs::remove_all(folder_); }
    DefinitionFolder(const DefinitionFolder&) = delete;
    DefinitionFolder& operator=(const DefinitionFolder&) = delete;

    [[nodiscard]] std::string path() const { return folder_.string(); }

  private:
    fs::path folder_;
};

void read_600_definitions(benchmark::State& state) {
    const DefinitionFolder folder;
    std::size_t ready = 0;
    for (auto _ : state) {
        const definitions::SiteCatalog catalog = definitions::read_catalog({folder.path()});
        ready = static_cast<std::size_t>(
            std::count_if(catalog.entries.begin(), catalog.entries.end(),
                          [](const definitions::CatalogEntry& entry) {
                              return entry.state() == definitions::SiteState::ready;
                          }));
        benchmark::DoNotOptimize(ready);
    }
    state.counters["files"] = file_count;
    state.counters["ready"] = static_cast<double>(ready);
    state.counters["bytes_per_file"] = static_cast<double>(definition(1).size());
}
BENCHMARK(read_600_definitions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
