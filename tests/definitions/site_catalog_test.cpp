// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/definitions/site_catalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using definitions::CatalogPlaces;
using definitions::SiteState;

struct FoldersCase {
    const char* name;
    CatalogPlaces places;
    std::vector<std::string> folders;
};

// Each row's second field is the list site_folders must return, in order. Row one: the first field
// is empty, so the home field gives /home/u/.local/share, and the empty third field gives
// /usr/local/share and /usr/share. Row three: "rel" is relative and falls back to home. In
// "a::/x:rel/b:/x/", the entries a, the empty one and rel/b are dropped, and /x/ loses its slash
// and repeats /x, so it is dropped too. Row four: no absolute first field and no home give no
// personal folder at all.
TEST(SiteCatalog, FoldersFollowTheXdgRules) {
    const std::vector<FoldersCase> cases = {
        {"nothing set but HOME",
         {"", "/home/u", ""},
         {"/home/u/.local/share/chenglan/sites", "/usr/local/share/chenglan/sites",
          "/usr/share/chenglan/sites"}},
        {"both set, slashes at the ends",
         {"/d/", "/home/u", "/x/:/y"},
         {"/d/chenglan/sites", "/x/chenglan/sites", "/y/chenglan/sites"}},
        {"relative and empty folders passed over, repeats once",
         {"rel", "/home/u", "a::/x:rel/b:/x/"},
         {"/home/u/.local/share/chenglan/sites", "/x/chenglan/sites"}},
        {"no home at all", {"", "", "/x"}, {"/x/chenglan/sites"}},
    };
    for (const FoldersCase& c : cases) {
        // The row's name labels a failure, so a wrong row can be told from the others.
        EXPECT_EQ(definitions::site_folders(c.places), c.folders) << c.name;
    }
}

std::string definition(const std::string& id, const std::string& extra = "") {
    return "id: " + id + "\nname: Site " + id + "\nlinks: [https://" + id +
           ".example/]\n"
           "search: {paths: [{path: s}], rows: {selector: tr}, fields: {title: {}, magnet: {}}}\n" +
           extra;
}

// Each test gets its own temporary root holding three empty folders, own, system and other;
// "missing" is never created.
class CatalogFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array rather than a
        // pointer to a literal.
        char name[] = "/tmp/catalog-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        for (const char* folder : {"own", "system", "other"})
            fs::create_directories(root_ / folder);
    }
    // remove_all deletes symbolic links themselves, not their targets, so the links made below
    // cannot reach outside the root.
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& path, const std::string& contents) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(root_ / path) << contents;
    }
    [[nodiscard]] std::string at(const std::string& path) const { return (root_ / path).string(); }
    [[nodiscard]] std::vector<std::string> folders() const {
        return {at("own"), at("missing"), at("system"), at("other")};
    }

    fs::path root_;
};

// The person's folder first, then the system's in order, each sorted by name;
// the first file of an id is in force and hides the others, refused or not.
TEST_F(CatalogFolders, ListsInOrderAndHidesByIdWithinAndAcrossFolders) {
    // Written out of order: within a folder the list goes by file name, so a.yaml comes before
    // b.yml and z.yml.
    write("own/b.yml", definition("beta"));
    write("own/a.yaml", definition("alpha"));
    write("own/z.yml", definition("beta"));
    write("system/alpha.yml", definition("alpha"));
    // Refused for its login block, yet still in force: it hides other/c.yml.
    write("system/c.yml", definition("gamma", "login: {}\n"));
    write("other/c.yml", definition("gamma"));
    write("other/d.YML", definition("delta"));

    const definitions::SiteCatalog catalog = definitions::read_catalog(folders());
    const std::string list = definitions::site_list(catalog);
    // Each line is id, name, state and file, separated by tabs; hidden and refused lines add ": "
    // and the reason.
    EXPECT_EQ(list, "alpha\tSite alpha\tready\t" + at("own/a.yaml") + "\n" +
                        "beta\tSite beta\tready\t" + at("own/b.yml") + "\n" +
                        "beta\tSite beta\thidden\t" + at("own/z.yml") + ": hidden by " +
                        at("own/b.yml") + "\n" + "alpha\tSite alpha\thidden\t" +
                        at("system/alpha.yml") + ": hidden by " + at("own/a.yaml") + "\n" +
                        "gamma\tSite gamma\trefused\t" + at("system/c.yml") +
                        ":5: login: the site needs an account (a login block)\n" +
                        "gamma\tSite gamma\thidden\t" + at("other/c.yml") + ": hidden by " +
                        at("system/c.yml") + "\n");

    ASSERT_NE(catalog.find("alpha"), nullptr);
    EXPECT_EQ(catalog.find("alpha")->reading.file, at("own/a.yaml"));
    EXPECT_EQ(catalog.find("alpha")->state(), SiteState::ready);
    ASSERT_NE(catalog.find("gamma"), nullptr);
    EXPECT_EQ(catalog.find("gamma")->state(), SiteState::refused);
    EXPECT_EQ(catalog.find("delta"), nullptr);
    EXPECT_TRUE(catalog.folder_refusals.empty());
}

// Only regular files named *.yml or *.yaml count; what cannot be read is
// listed by its name with the reason.
TEST_F(CatalogFolders, PassesOverWhatIsNoFileAndNamesWhatCannotBeRead) {
    write("own/site.yml", definition("site"));
    // The dot file, notes.txt, the ~ backup, the folder, the pipe and the link to a folder are all
    // absent from the expected list.
    write("own/.hidden.yml", definition("hidden"));
    write("own/notes.txt", definition("notes"));
    write("own/site.yml~", definition("backup"));
    fs::create_directory(root_ / "own/folder.yml");
    ASSERT_EQ(::mkfifo(at("own/pipe.yml").c_str(), 0600), 0);
    // "linked.yml" sorts before "site.yml", so the link is in force and the real file is hidden.
    fs::create_symlink(root_ / "own/site.yml", root_ / "own/linked.yml");
    fs::create_symlink(root_ / "own/folder.yml", root_ / "own/linked-folder.yml");
    fs::create_symlink(root_ / "own/gone", root_ / "own/broken.yml");
    fs::create_symlink(root_ / "own/loop.yml", root_ / "own/loop.yml");
    // One byte over largest_file, reported as larger than 1 MiB.
    write("own/big.yaml", std::string(definitions::largest_file + 1, '#'));
    write("own/bad.yml", "id: [\n");

    const std::string list = definitions::site_list(definitions::read_catalog({at("own")}));
    EXPECT_EQ(list, "-\t-\trefused\t" + at("own/bad.yml") +
                        ":2: not valid YAML: end of sequence flow not found\n" + "-\t-\trefused\t" +
                        at("own/big.yaml") + ": larger than 1 MiB\n" + "-\t-\trefused\t" +
                        at("own/broken.yml") + ": cannot be read: No such file or directory\n" +
                        "site\tSite site\tready\t" + at("own/linked.yml") + "\n" +
                        "-\t-\trefused\t" + at("own/loop.yml") +
                        ": cannot be read: Too many levels of symbolic links\n" +
                        "site\tSite site\thidden\t" + at("own/site.yml") + ": hidden by " +
                        at("own/linked.yml") + "\n");
}

TEST_F(CatalogFolders, ColumnsStayOnOneLine) {
    write("own/a\tb.yml",
          "id: s\nname: \"Two\\tparts\\nand a line\"\nlinks: [https://s.example/]\n"
          "search: {paths: [{path: s}], rows: {selector: tr}, fields: {title: {}, magnet: {}}}\n");
    const std::string list = definitions::site_list(definitions::read_catalog({at("own")}));
    EXPECT_EQ(list, "s\tTwo?parts?and a line\tready\t" + at("own/a?b.yml") + "\n");
}

}  // namespace

// The start's cheap look for one id finds the file the catalog puts in force,
// whatever spells the id: escapes, quotes, a broken file that names it, a
// refused file that hides a system one, and files of other ids on the way.
TEST_F(CatalogFolders, FindingOneSiteAgreesWithTheWholeCatalog) {
    write("own/a.yml", definition("\"\\x61lpha\""));
    write("own/b.yml", "id: beta\nname: [\n");
    // Refused but in force, so find_site finds it but gives no site.
    write("own/c.yml", definition("'gamma'", "login: {}\n"));
    write("own/d.yml", definition("\"del\\\n  ta\""));
    write("system/a.yml", definition("alpha"));
    write("system/b.yml", definition("beta"));
    write("system/c.yml", definition("gamma"));
    write("system/d.yml", definition("delta"));
    write("other/e.yml", definition("eps.ilon"));
    write("other/f.yml", "{id: \"\\u0066i\", name: f}\n");

    const definitions::SiteCatalog catalog = definitions::read_catalog(folders());
    // "none" is in no file, and "e" only begins the id eps.ilon, so neither may be found.
    for (const char* id : {"alpha", "beta", "gamma", "delta", "eps.ilon", "fi", "none", "e"}) {
        SCOPED_TRACE(id);
        const std::optional<definitions::Reading> found = definitions::find_site(folders(), id);
        const definitions::CatalogEntry* in_force = catalog.find(id);
        ASSERT_EQ(found.has_value(), in_force != nullptr);
        if (!found) continue;
        EXPECT_EQ(found->file, in_force->reading.file);
        EXPECT_EQ(found->site() != nullptr, in_force->state() == SiteState::ready);
    }
    EXPECT_EQ(definitions::find_site(folders(), "alpha")->file, at("own/a.yml"));
    EXPECT_EQ(definitions::find_site(folders(), "beta")->file, at("system/b.yml"));
    EXPECT_EQ(definitions::find_site(folders(), "delta")->file, at("own/d.yml"));
}
