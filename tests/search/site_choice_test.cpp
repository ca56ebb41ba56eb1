// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/site_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives a fresh site whose two links and two legacy links all end in a slash, one legacy link with
// a path, so that given roots written with or without the slash can be matched against them.
std::shared_ptr<const reading::CompiledSite> site_with_links() {
    auto site = std::make_shared<reading::CompiledSite>();
    site->id = "demo";
    site->name = "Demo";
    site->links = {"https://new.example/", "https://mirror.example/"};
    site->legacy_links = {"http://old.example/", "http://older.example/x/"};
    return site;
}

// Turns roots into plain strings so the expectations can be written as string literals and are
// printed readably on failure.
std::vector<std::string> stored(const std::vector<Text>& roots) {
    std::vector<std::string> out;
    out.reserve(roots.size());
    for (const Text& root : roots) out.push_back(root.str());
    return out;
}

// The person's roots stand for the links, as links end; an old address goes
// to the first link, and the person is told, once for each.
TEST(SiteChoice, GivenRootsStandForTheLinksAndOldOnesAreReplaced) {
    // told is how many messages the choice yields. The third case shows that two old addresses
    // both become the first link, which is kept once, while an address that is not a legacy link
    // stays with a slash added.
    const struct {
        const char* name;
        std::vector<Text> given;
        std::vector<std::string> roots;
        std::size_t told;
    } cases[] = {
        {"none given: the links", {}, {"https://new.example/", "https://mirror.example/"}, 0},
        {"a mirror, with its slash",
         {Text("http://own.example"), Text("http://own.example/sub/")},
         {"http://own.example/", "http://own.example/sub/"},
         0},
        {"old addresses, as given without their slash",
         {Text("http://old.example"), Text("http://older.example/x"), Text("http://own.example")},
         {"https://new.example/", "http://own.example/"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const site_choice::ChosenSite chosen =
            site_choice::chosen_site(site_with_links(), {{"sort", "size"}}, c.given);
        EXPECT_EQ(stored(chosen.site.roots), c.roots);
        EXPECT_EQ(chosen.told.size(), c.told);
        EXPECT_EQ(chosen.name, "Demo");
        ASSERT_TRUE(chosen.site.definition.has_value());
        EXPECT_EQ(chosen.site.definition->settings, (reading::SettingValues{{"sort", "size"}}));
    }
    // The message names the old address with its slash added, the site id and the link read in its
    // place.
    EXPECT_EQ(site_choice::chosen_site(site_with_links(), {}, {Text("http://old.example")}).told,
              std::vector<std::string>{"chenglan: http://old.example/ is an old address of site "
                                       "demo; reading https://new.example/ in its place"});
}

// A folder of the test's own with a ready, a refused and a broken file.
TEST(SiteChoice, AnIdIsFoundCompiledOrRefusedWithTheReason) {
    std::string name = (fs::temp_directory_path() / "chenglan-choice-XXXXXX").string();
    // mkdtemp writes the created folder's name over the XXXXXX in place, so name holds the folder
    // used below; the test stops here if it could not be made.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    const std::string search =
        "search: {paths: [{path: \"s/{{ .Keywords }}\"}], rows: {selector: tr},"
        " fields: {title: {selector: a}, magnet: {selector: a, attribute: href}}}\n";
    std::ofstream(name + "/ready.yml") << "id: ready\nname: Ready\nlinks: [https://r.example/]\n"
                                       << search;
    std::ofstream(name + "/login.yml")
        << "id: login\nlinks: [https://l.example/]\nlogin: {path: x}\n"
        << search;
    // For this file only the start of the refusal, its path followed by a colon, is checked; the
    // whole text is printed if the check fails.
    std::ofstream(name + "/bad.yml") << "id: bad\nlinks: [https://b.example/]\n"
                                     << "search: {paths: [{path: s}], rows: {selector: \"tr:foo\"},"
                                        " fields: {title: {}, magnet: {}}}\n";
    const std::vector<std::string> folders{name};

    // find_site returns either the compiled site or a refusal string.
    const auto ready = site_choice::find_site(folders, "ready");
    using Compiled = std::shared_ptr<const reading::CompiledSite>;
    ASSERT_TRUE(std::holds_alternative<Compiled>(ready));
    EXPECT_EQ(std::get<Compiled>(ready)->name, "Ready");
    EXPECT_EQ(std::get<Compiled>(ready)->file, name + "/ready.yml");

    // Gives the refusal text, or an empty string when a site was found, so an unexpected success
    // fails the comparisons below.
    const auto refusal = [&](const char* id) {
        const auto found = site_choice::find_site(folders, id);
        return std::holds_alternative<std::string>(found) ? std::get<std::string>(found) : "";
    };
    // An id that no file in the folders defines is refused, and the message names the folder.
    EXPECT_EQ(refusal("none"),
              "no site definition has the id \"none\" (a person's own go in " + name + ")");
    EXPECT_TRUE(refusal("login").starts_with(name + "/login.yml:3: login")) << refusal("login");
    EXPECT_TRUE(refusal("bad").starts_with(name + "/bad.yml:")) << refusal("bad");
    fs::remove_all(name);
}

}  // namespace
