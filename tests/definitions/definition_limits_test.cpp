// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "search/definitions/definition_loader.h"

namespace {

using definitions::load_definition;
using definitions::Reading;

const std::string site_top = "id: s\nlinks: [https://s.example/]\n";

std::string refusal_of(const Reading& reading) {
    return reading.refusal() != nullptr ? *reading.refusal() : std::string("(taken)");
}

TEST(DefinitionLimits, AFileOverOneMebibyteIsRefusedUnparsed) {
    // Valid YAML up to the bound: a comment pads it.
    std::string at_bound = site_top + "#";
    at_bound.resize(definitions::largest_file, 'x');
    EXPECT_EQ(refusal_of(load_definition("f.yml", at_bound)), "f.yml:1: no search block");

    at_bound += "x";
    EXPECT_EQ(refusal_of(load_definition("f.yml", at_bound)), "f.yml: larger than 1 MiB");
}

// The reader from a path stops one byte past the bound: a sparse file of a
// gigabyte is refused without being read.
TEST(DefinitionLimits, TheFileReaderReadsNoMoreThanTheBound) {
    char path[] = "/tmp/definition-XXXXXX.yml";
    const int fd = ::mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
    const Reading reading = definitions::load_definition_file(path);
    ::unlink(path);
    EXPECT_EQ(refusal_of(reading), std::string(path) + ": larger than 1 MiB");
}

// Aliases of aliases: a thousand references at each of three levels where
// the reading walks (fields, their filters, the filters' arguments), a
// billion visits for a file of a few kilobytes. The anchors stand under caps,
// which the reading passes over.
std::string aliases_without_bound() {
    std::string yaml = site_top + "caps:\n  args: &args [";
    for (int i = 0; i < 1000; ++i) yaml += i == 0 ? "x" : ", x";
    yaml += "]\n  filters: &filters [";
    for (int i = 0; i < 1000; ++i)
        yaml += std::string(i == 0 ? "" : ", ") + "{name: n, args: *args}";
    yaml += "]\nsearch:\n  paths: [{path: a}]\n  rows: {selector: tr}\n  fields:\n";
    for (int i = 0; i < 1000; ++i) yaml += "    f" + std::to_string(i) + ": {filters: *filters}\n";
    return yaml;
}

TEST(DefinitionLimits, AliasesThatExpandWithoutBoundAreRefused) {
    const std::string refusal = refusal_of(load_definition("f.yml", aliases_without_bound()));
    EXPECT_NE(refusal.find("more YAML nodes to read than a site definition has"), std::string::npos)
        << refusal;

    // The same nesting where nothing walks it costs nothing: the file is taken.
    std::string laughs =
        site_top + "caps: {l0: &l0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]";
    for (int level = 1; level < 10; ++level) {
        const std::string below = "*l" + std::to_string(level - 1);
        laughs += ", l" + std::to_string(level) + ": &l" + std::to_string(level) + " [" + below;
        for (int i = 1; i < 10; ++i) laughs += ", " + below;
        laughs += "]";
    }
    laughs +=
        "}\nsearch: {paths: [{path: a}], rows: {selector: tr}, fields: {title: {}, magnet: {}}}\n";
    EXPECT_EQ(refusal_of(load_definition("f.yml", laughs)), "(taken)");
}

// yaml-cpp 0.7 reads a file of one comma without end; an alias may name the
// node that holds it, which yaml-cpp's own loader would keep as a cycle of
// shared pointers that never frees.
TEST(DefinitionLimits, YamlThatNeverEndsOrHoldsItselfIsRefused) {
    EXPECT_EQ(refusal_of(load_definition("f.yml", ",")),
              "f.yml:1: not valid YAML: yaml-cpp reads more nodes than the file holds");
    EXPECT_EQ(
        refusal_of(load_definition("f.yml", "id: s\nlinks: &links [https://s.example/, *links]\n")),
        "f.yml:2: links must be text");
    const std::string search_in_itself = site_top +
                                         "search: &search\n  paths: [{path: s}]\n  rows: "
                                         "{selector: tr}\n  fields: {title: *search}\n";
    EXPECT_EQ(refusal_of(load_definition("f.yml", search_in_itself)),
              "f.yml:4: search.fields.title.paths: a key this program does not know, which could "
              "change how "
              "the site is read");
}

// yaml-cpp stops nesting at its own guard, at 500 levels; the reading
// must stop cleanly there, whatever nests (run under AddressSanitizer too,
// where frames are larger). Nesting by indentation costs the square of its
// depth in bytes, but a mebibyte reaches the guard.
TEST(DefinitionLimits, NestingTooDeepIsRefusedAtYamlCppsGuard) {
    std::string maps;
    for (int i = 0; i < 50'000; ++i) maps += "{a: ";
    std::string indented;
    for (std::size_t depth = 0; indented.size() + depth + 3 <= definitions::largest_file; ++depth) {
        indented += std::string(depth, ' ') + "a:\n";
    }
    const std::string refusal = "not valid YAML: nested deeper than 499 levels";
    EXPECT_EQ(refusal_of(load_definition("f.yml", std::string(100'000, '['))),
              "f.yml:1: " + refusal);
    EXPECT_EQ(refusal_of(load_definition("f.yml", maps)), "f.yml:1: " + refusal);
    EXPECT_EQ(refusal_of(load_definition("f.yml", indented)), "f.yml:499: " + refusal);
}

}  // namespace
