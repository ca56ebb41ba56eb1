// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The bundled demo definition, as a person would use it, read against the
// demo site's own table pages: the requests it makes, the rows it lists and
// the links a double-click would follow.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "search/definitions/definition_loader.h"
#include "search/reading/download_reading.h"
#include "search/reading/result_reading.h"
#include "search/reading/site_request.h"
#include "table_pages.h"

namespace {

constexpr std::string_view link = "http://127.0.0.1:8080/";

reading::CompiledSite demo_site() {
    const definitions::Reading read = definitions::load_definition_file(DEMO_DEFINITION);
    if (const std::string* refusal = read.refusal()) throw std::runtime_error(*refusal);
    auto compiled = reading::compile_site(*read.site(), read.file);
    if (const std::string* refusal = std::get_if<std::string>(&compiled)) {
        throw std::runtime_error(*refusal);
    }
    return std::get<reading::CompiledSite>(std::move(compiled));
}

// The page the demo site serves for `url`, read as the program reads it.
reading::ResultsRead results_at(const reading::CompiledSite& site, const std::string& url,
                                const TemplateValues& values) {
    const std::string target = url.substr(link.size() - 1);
    return reading::read_results(site, table_pages::page_for(target), url, values);
}

std::string only_url(const reading::CompiledSite& site, const TemplateValues& values) {
    auto made = reading::search_requests(site, link, values);
    const auto* requests = std::get_if<std::vector<reading::SiteRequest>>(&made);
    if (requests == nullptr || requests->size() != 1 || (*requests)[0].post) return {};
    return (*requests)[0].url;
}

TEST(DemoDefinitionTest, RowsCarryTheirMagnetLinks) {
    const reading::CompiledSite site = demo_site();
    EXPECT_TRUE(site.pages);
    const TemplateValues values = reading::search_values(site, "功夫", 2, {}, 2026);
    const std::string url = only_url(site, values);
    EXPECT_EQ(url, "http://127.0.0.1:8080/table/search?q=%E5%8A%9F%E5%A4%AB&page=2");
    EXPECT_EQ(std::string(link.substr(0, link.size() - 1)) + table_pages::search_target("功夫", 2),
              url);

    const reading::ResultsRead read = results_at(site, url, values);
    ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(table_pages::results_per_page));
    EXPECT_EQ(read.rows_found, read.rows.size());
    const reading::SiteRow& first = read.rows.front();
    EXPECT_EQ(first.title, "功夫 演示表格 第16部");
    EXPECT_EQ(first.details,
              "http://127.0.0.1:8080/table/item/16?from=search&k=%E5%8A%9F%E5%A4%AB");
    EXPECT_TRUE(first.magnet.starts_with("magnet:?xt=urn:btih:d3e016")) << first.magnet;
    EXPECT_EQ(first.download, "");
}

TEST(DemoDefinitionTest, ElsewhereTheDetailPageHoldsTheLink) {
    const reading::CompiledSite site = demo_site();
    const TemplateValues values = reading::search_values(site, "详情页", 1, {}, 2026);
    const reading::ResultsRead read = results_at(site, only_url(site, values), values);
    ASSERT_FALSE(read.rows.empty());
    const reading::SiteRow& row = read.rows.front();
    EXPECT_EQ(row.magnet, "");
    ASSERT_TRUE(reading::reads_download_pages(site));
    const std::string detail = row.details.substr(link.size() - 1);
    EXPECT_EQ(reading::read_download_link(site, table_pages::page_for(detail), row.details, values),
              "magnet:?xt=urn:btih:d3e01aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa&dn="
              "%E6%BC%94%E7%A4%BA%E8%A1%A8%E6%A0%BC+%E7%AC%AC1%E9%83%A8");
}

TEST(DemoDefinitionTest, PastTheLastPageThereAreNoRows) {
    const reading::CompiledSite site = demo_site();
    const TemplateValues values = reading::search_values(site, "功夫", 9, {}, 2026);
    const reading::ResultsRead read = results_at(site, only_url(site, values), values);
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.rows_found, 0U);
    EXPECT_FALSE(read.site_said);
}

}  // namespace
