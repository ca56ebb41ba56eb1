// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/reading/compiled_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A definition whose title is read by `title_selector`, at line 5.
std::string definition(const std::string& id, const std::string& title_selector) {
    return "id: " + id + "\nname: Site " + id + "\nlinks: [https://" + id +
           ".example/]\nsearch: {paths: [{path: s}], rows: {selector: tr}, fields: {\n"
           "  title: {selector: \"" +
           title_selector + "\"},\n  magnet: {selector: a, attribute: href}}}\n";
}

class CompiledCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/compiled-catalog-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        fs::create_directories(root_ / "own");
        fs::create_directories(root_ / "system");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& path, const std::string& contents) const {
        std::ofstream(root_ / path) << contents;
    }
    [[nodiscard]] std::string at(const std::string& path) const { return (root_ / path).string(); }

    fs::path root_;
};

// The compilation's refusal takes the place of the definition in the list,
// with the file and line, and a refused file of the person's own still hides
// the system's file of its id: the person meant to replace it.
TEST_F(CompiledCatalogTest, ASiteIsReadyOnlyWhenItAlsoCompiles) {
    write("own/good.yml", definition("good", "td a"));
    write("own/hover.yml", definition("hover", "td:hover"));
    write("own/mine.yml", definition("mine", "td:hover"));
    write("system/mine.yml", definition("mine", "td a"));
    write("system/login.yml", definition("login", "td a") + "login: {}\n");

    const reading::CompiledCatalog read = reading::read_compiled_catalog({at("own"), at("system")});
    const std::string hover = ":5: selector \"td:hover\": \":hover\" is not supported\n";
    EXPECT_EQ(definitions::site_list(read.catalog),
              "good\tSite good\tready\t" + at("own/good.yml") + "\n" +  //
                  "hover\tSite hover\trefused\t" + at("own/hover.yml") + hover +
                  "mine\tSite mine\trefused\t" + at("own/mine.yml") + hover +
                  "login\tSite login\trefused\t" + at("system/login.yml") +
                  ":7: login: the site needs an account (a login block)\n" +
                  "mine\tSite mine\thidden\t" + at("system/mine.yml") + ": hidden by " +
                  at("own/mine.yml") + "\n");

    ASSERT_EQ(read.sites.size(), 1u);
    EXPECT_EQ(read.sites[0].id, "good");
    EXPECT_EQ(read.sites[0].file, at("own/good.yml"));
    ASSERT_NE(read.catalog.find("mine"), nullptr);
    EXPECT_EQ(read.catalog.find("mine")->state(), definitions::SiteState::refused);
}

}  // namespace
