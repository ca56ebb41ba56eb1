// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// How fast a fetched result page turns into result rows: percent-decoding
// with the UTF-8 to GBK conversion, the result pattern over the decoded page,
// and both together, against a plain copy of the same bytes; for pages of
// 100 KB, 1 MB and 10 MB. Then a page of 20,000 rows read into rows as the
// search reads it, with the rules for pages as browsers read them (the
// charset the page names, titles as a browser shows them) and without them,
// in the same run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "regex/regex_object.h"
#include "search/page_text.h"
#include "search/result_pages.h"
#include "search/texts.h"
#include "synthetic_result_page.h"
#include "text/percent.h"

namespace {

const Text& result_pattern = workflow_texts().result_pattern;
// One result, with its markup and description, takes about 3.4 KB: 300 of
// them fill most of a 1 MB page, the rest is the list of page links.
constexpr std::size_t bytes_per_result = 3500;

std::string percent_encoded(const std::string& utf8) {
    return percent_escaped(utf8, [](unsigned char byte) { return byte >= 0x80; });
}

// A result page as the site sends it: UTF-8 markup with CRLF line breaks,
// Chinese titles and descriptions, percent-escaped links, a result list whose
// items close with "</li><li>", and plain anchors that the pattern starts on
// but must give up.
std::string make_page(std::size_t page_size, int result_count) {
    const std::vector<std::string> words = {"功夫",   "熊猫",   "中文字幕", "高清", "电影",
                                            "纪录片", "第二季", "合集",     "蓝光", "国语"};
    std::string page =
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
        "<title>搜索结果</title>\r\n<link rel=\"stylesheet\" href=\"/css/main.css\">\r\n"
        "</head>\r\n<body>\r\n<div class=\"nav\"><a href=\"/\">首页</a> "
        "<a href=\"/hot\">热门</a></div>\r\n<ul class=\"list\">\r\n<li>";
    std::string description;
    for (int i = 0; description.size() < 2600; ++i) {
        description += words[static_cast<std::size_t>(i * 7 % 10)] + " size " +
                       std::to_string(i * 37 % 1000) + " MB ";
        if (i % 12 == 11) description += "\r\n";
    }
    for (int i = 0; i < result_count; ++i) {
        const std::string title = words[static_cast<std::size_t>(i % 10)] + " " +
                                  words[static_cast<std::size_t>(i * 3 % 10)] + " " +
                                  std::to_string(2000 + i) + " 1080p";
        page += "<a href=\"/detail/" + percent_encoded(title) + "-" + std::to_string(i * 7919) +
                ".html\">" + title + "</a></li><li>\r\n";
        page += "<div class=\"meta\"><span>大小：1." + std::to_string(i % 10) +
                " GB</span><span>时间：2024-01-0" + std::to_string(i % 9 + 1) +
                "</span> <a href=\"/tag/" +
                percent_encoded(words[static_cast<std::size_t>(i % 10)]) + "\">" +
                words[static_cast<std::size_t>(i % 10)] + "</a></div>\r\n";
        page += "<p class=\"desc\">" + description + "</p>\r\n";
    }
    page += "</li></ul>\r\n<div class=\"pages\">";
    while (page.size() < page_size) page += "<a href=\"/s/%E5%8A%9F%E5%A4%AB/2/\">2</a> \r\n";
    page += "</div>\r\n</body>\r\n</html>\r\n";
    return page;
}

struct Page {
    explicit Page(std::size_t size)
        : results(static_cast<int>(size / bytes_per_result)),
          raw(make_page(size, results)),
          decoded(url_decode(raw, true)) {}
    int results;
    Text raw;
    Text decoded;
};

const Page& page(const benchmark::State& state) {
    static std::map<std::size_t, Page> pages;
    const auto size = static_cast<std::size_t>(state.range(0));
    return pages.try_emplace(size, size).first->second;
}

// Reads every result as the search workflow does; the count tells a broken
// run from a fast one.
int read_results(const Text& decoded) {
    RegexObject regex;
    regex.create(result_pattern, decoded);
    const int count = regex.match_count();
    for (int i = 1; i <= count; ++i) {
        benchmark::DoNotOptimize(regex.submatch_text(i, 2));
        benchmark::DoNotOptimize(regex.submatch_text(i, 1));
    }
    return count;
}

bool check_results(benchmark::State& state) {
    const Page& tested = page(state);
    if (read_results(tested.decoded) == tested.results) return true;
    state.SkipWithError("the page did not give every result");
    return false;
}

void page_sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20);
}

void memcpy_page(benchmark::State& state) {
    const Text& source = page(state).raw;
    std::vector<char> target(source.size());
    std::memset(target.data(), 1, target.size());  // no page faults inside the loop
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(memcpy_page)->Apply(page_sizes);

void url_decode_page(benchmark::State& state) {
    const Text& source = page(state).raw;
    for (auto _ : state) benchmark::DoNotOptimize(url_decode(source, true));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(url_decode_page)->Apply(page_sizes);

void match_results(benchmark::State& state) {
    if (!check_results(state)) return;
    const Text& decoded = page(state).decoded;
    for (auto _ : state) benchmark::DoNotOptimize(read_results(decoded));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(decoded.size()));
}
BENCHMARK(match_results)->Apply(page_sizes);

long minor_page_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per run tell whether a run works in fresh memory, which on a
// large page costs more than the conversions themselves.
void whole_pipeline(benchmark::State& state) {
    if (!check_results(state)) return;
    const Text& source = page(state).raw;
    const long faults_before = minor_page_faults();
    for (auto _ : state) benchmark::DoNotOptimize(read_results(url_decode(source, true)));
    state.counters["page_faults_per_run"] =
        benchmark::Counter(static_cast<double>(minor_page_faults() - faults_before),
                           benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(whole_pipeline)->Apply(page_sizes);

// A page of 20,000 results as fetched: plain titles (as the site of the
// Parts writes them), or titles marked as sites in the wild write them.
constexpr int large_page_rows = 20000;

const ::Page& large_page(bool marked_titles) {
    static const auto make = [](bool marked) {
        std::string raw = synthetic_result_page(large_page_rows, 40);
        if (marked) {
            std::string marked_raw;
            const std::string plain = "功夫2 高清";
            for (std::size_t at = 0;;) {
                const std::size_t found = raw.find(plain, at);
                marked_raw += raw.substr(at, found - at);
                if (found == std::string::npos) break;
                marked_raw += "<b>功夫</b>2 &amp; &quot;高清&quot;";
                at = found + plain.size();
            }
            raw = std::move(marked_raw);
        }
        ::Page page;
        page.body = Bytes(std::move(raw));
        page.outcome = FetchOutcome::answered;
        page.status = 200;
        page.content_type = "text/html";
        return page;
    };
    static const ::Page plain_page = make(false);
    static const ::Page marked_page = make(true);
    return marked_titles ? marked_page : plain_page;
}

// The rows as the search read them before these rules: the page taken as
// UTF-8, percent-decoded, and each match's text as it stands.
std::vector<ResultRow> rows_as_written(const ::Page& page) {
    RegexObject regex;
    regex.create(result_pattern, url_decode(Text(page.body), true));
    const int count = regex.match_count();
    std::vector<ResultRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int match = 1; match <= count; ++match) {
        rows.push_back({.title = regex.submatch_text(match, 2),
                        .detail_address = regex.submatch_text(match, 1)});
    }
    return rows;
}

// The rows as the search reads them now.
std::vector<ResultRow> rows_as_read(const ::Page& page) {
    return read_result_rows(searched_page_text("http://127.0.0.1/s/x/1/", page));
}

template <typename Read>
void read_large_page(benchmark::State& state, bool marked_titles, Read read) {
    const ::Page& page = large_page(marked_titles);
    if (read(page).size() != static_cast<std::size_t>(large_page_rows)) {
        state.SkipWithError("the page did not give every row");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(read(page));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.body.size()));
}

void rows_without_page_rules(benchmark::State& state) {
    read_large_page(state, false, rows_as_written);
}
BENCHMARK(rows_without_page_rules)->Arg(large_page_rows)->Unit(benchmark::kMillisecond);

void rows_with_page_rules(benchmark::State& state) { read_large_page(state, false, rows_as_read); }
BENCHMARK(rows_with_page_rules)->Arg(large_page_rows)->Unit(benchmark::kMillisecond);

// The same rows with every title marked up: what the rules cost where they
// have work to do.
void marked_titles_without_page_rules(benchmark::State& state) {
    read_large_page(state, true, rows_as_written);
}
BENCHMARK(marked_titles_without_page_rules)->Arg(large_page_rows)->Unit(benchmark::kMillisecond);

void marked_titles_with_page_rules(benchmark::State& state) {
    read_large_page(state, true, rows_as_read);
}
BENCHMARK(marked_titles_with_page_rules)->Arg(large_page_rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
