// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "search/addresses.h"
#include "search/settings_file.h"

namespace {

struct CommandLineCase {
    const char* name;
    QStringList arguments;  // after the program's name
    std::optional<int> exit_code;
    // The whole message; for --help, only a part of it.
    std::string message;
    // The roots, one space between them.
    std::string search_roots;
    std::string notice_page;
};

TEST(CommandLine, RunsWithItsOptionsAndQtsOrAnswersAndEnds) {
    const CommandLineCase cases[] = {
        {"no arguments", {}, std::nullopt, "", "", ""},
        {"the two addresses",
         {"--search-root", "http://127.0.0.1:8080", "--notice-url=https://n.example/notice"},
         std::nullopt,
         "",
         "http://127.0.0.1:8080",
         "https://n.example/notice"},
        {"Qt's own options pass, in either form",
         {"-platform", "offscreen", "-style=fusion", "-reverse", "--qwindowtitle", "T", "-display",
          ":9", "-session", "s1", "--search-root", "http://root"},
         std::nullopt,
         "",
         "http://root",
         ""},
        {"several roots, in one value and in more options, in order",
         {"--search-root", " http://a\thttps://b ", "-search-root=http://c", "--search-root",
          "http://d"},
         std::nullopt,
         "",
         "http://a https://b http://c http://d",
         ""},
        {"a bad root among several, named alone",
         {"--search-root", "http://a", "--search-root", "http://b b.example"},
         2,
         "chenglan: option --search-root: \"b.example\" is not an http or https address: it "
         "does not begin with http:// or https://; did you mean http://b.example?\nTry "
         "'chenglan --help'.\n",
         "",
         ""},
        {"a root of blanks alone",
         {"--search-root", "  "},
         2,
         "chenglan: option --search-root: \"\" is not an http or https address: it is empty\nTry "
         "'chenglan --help'.\n",
         "",
         ""},
        {"version", {"--version"}, 0, "chenglan 1.5\n", "", ""},
        {"version, short", {"-v"}, 0, "chenglan 1.5\n", "", ""},
        {"version with a bad address: the mistake first",
         {"--version", "--notice-url", "x"},
         2,
         "chenglan: option --notice-url: \"x\" is not an http or https address: it does not "
         "begin with http:// or https://; did you mean http://x?\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"version with a stray argument",
         {"--version", "extra"},
         2,
         "chenglan: unexpected argument \"extra\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"help with a stray argument",
         {"-h", "extra"},
         2,
         "chenglan: unexpected argument \"extra\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"a value given to version",
         {"--version=1"},
         2,
         "chenglan: option --version takes no value\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"a value given to the switch",
         {"-no-update-check=yes"},
         2,
         "chenglan: option -no-update-check takes no value\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"version before the site list",
         {"--list-sites", "--version"},
         0,
         "chenglan 1.5\n",
         "",
         ""},
        {"help before the site list", {"--list-sites", "--help"}, 0, "--list-sites", "", ""},
        {"a value given to the site list",
         {"--list-sites=all"},
         2,
         "chenglan: option --list-sites takes no value\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"the site list with a stray argument",
         {"--list-sites", "sites"},
         2,
         "chenglan: unexpected argument \"sites\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"help", {"--help"}, 0, "Usage: chenglan [options]\n", "", ""},
        {"help names the settings file", {"-h"}, 0, "chenglan/chenglan.conf", "", ""},
        {"help points to the manual page", {"-h"}, 0, "chenglan(1)", "", ""},
        {"unknown option",
         {"--serach-root", "http://x"},
         2,
         "chenglan: unknown option \"--serach-root\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"unknown single-dash option",
         {"-x"},
         2,
         "chenglan: unknown option \"-x\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"missing value",
         {"--notice-url"},
         2,
         "chenglan: option --notice-url needs a value\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"not a web address",
         {"--search-root", "ftp://mirror"},
         2,
         "chenglan: option --search-root: \"ftp://mirror\" is not an http or https address\nTry "
         "'chenglan --help'.\n",
         "",
         ""},
        {"an empty address",
         {"--notice-url="},
         2,
         "chenglan: option --notice-url: \"\" is not an http or https address: it is empty\nTry "
         "'chenglan --help'.\n",
         "",
         ""},
        {"a stray argument",
         {"功夫2"},
         2,
         "chenglan: unexpected argument \"功夫2\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"after --, every argument is a stray one",
         {"--", "--version"},
         2,
         "chenglan: unexpected argument \"--version\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"an unknown option with a value, named as typed",
         {"--search-root=http://a", "--colour=red"},
         2,
         "chenglan: unknown option \"--colour\"\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"a bad address, named as typed",
         {"-search-root=search.example"},
         2,
         "chenglan: option -search-root: \"search.example\" is not an http or https "
         "address: it does not begin with http:// or https://; did you mean "
         "http://search.example?\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"an address option takes the next argument, whatever it is",
         {"--notice-url", "--version"},
         2,
         "chenglan: option --notice-url: \"--version\" is not an http or https address: it "
         "does not begin with http:// or https://\nTry 'chenglan --help'.\n",
         "",
         ""},
    };
    for (const CommandLineCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CommandLine command_line =
            read_command_line(QStringList{QStringLiteral("/usr/bin/chenglan")} + test.arguments);
        EXPECT_EQ(command_line.exit_code, test.exit_code);
        if (test.arguments.contains(QStringLiteral("--help")) ||
            test.arguments.contains(QStringLiteral("-h"))) {
            EXPECT_NE(command_line.message.find(test.message), std::string::npos)
                << command_line.message;
        } else {
            EXPECT_EQ(command_line.message, test.message);
        }
        EXPECT_EQ(command_line.addresses.origin, addresses::Origin::command_line);
        EXPECT_EQ(addresses::joined_roots(command_line.addresses.search_roots), test.search_roots);
        EXPECT_EQ(command_line.addresses.notice_page, test.notice_page);
    }
}

struct SwitchCase {
    const char* name;
    QStringList arguments;
    std::optional<bool> update_check;
    const char* platform;
    const char* display;
    bool list_sites = false;
    const char* site = "";
};

// What the program passes on to what follows: the switches, and the Qt
// options that decide whether there is a display. The site list is left to
// main, which reads the folders from the environment.
TEST(CommandLine, GivesTheSwitchesAndQtsPlatformAndDisplay) {
    const SwitchCase cases[] = {
        {"nothing", {}, std::nullopt, "", ""},
        {"the switch", {"--no-update-check"}, false, "", ""},
        {"the switch with one dash", {"-no-update-check"}, false, "", ""},
        {"platform and display",
         {"-platform", "offscreen", "--display", ":3"},
         std::nullopt,
         "offscreen",
         ":3"},
        {"the site list", {"--list-sites"}, std::nullopt, "", "", true},
        {"the site list with one dash, among other options",
         {"-list-sites", "--search-root", "http://root", "-platform", "offscreen"},
         std::nullopt,
         "offscreen",
         "",
         true},
        {"a site by its id, the last one given",
         {"--site", "first", "-site=demo-table"},
         std::nullopt,
         "",
         "",
         false,
         "demo-table"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine command_line =
            read_command_line(QStringList{QStringLiteral("chenglan")} + c.arguments);
        EXPECT_FALSE(command_line.exit_code.has_value()) << command_line.message;
        EXPECT_EQ(command_line.update_check, c.update_check);
        EXPECT_EQ(command_line.platform, QString::fromLatin1(c.platform));
        EXPECT_EQ(command_line.display, QString::fromLatin1(c.display));
        EXPECT_EQ(command_line.list_sites, c.list_sites);
        EXPECT_EQ(command_line.site, c.site);
    }
    // A site option without an id is a mistake like any other.
    for (const QStringList& arguments :
         {QStringList{"--site", " "}, QStringList{"-site="}, QStringList{"--site"}}) {
        const CommandLine refused =
            read_command_line(QStringList{QStringLiteral("chenglan")} + arguments);
        EXPECT_EQ(refused.exit_code, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(refused.message.find("Try 'chenglan --help'"), std::string::npos);
    }
}

// Qt's options are accepted without being offered to the user.
TEST(CommandLine, HelpListsOnlyTheProgramsOwnOptions) {
    const std::string help =
        read_command_line({QStringLiteral("chenglan"), QStringLiteral("--help")}).message;
    for (const char* shown :
         {"--help", "--version", "--search-root <URL>", "--notice-url <URL>", "--no-update-check",
          "--list-sites", "--site <ID>", "[site:ID]", "chenglan/sites/", "search-root",
          "notice-url", "update-check", "[General]", "CHENGLAN_DEBUG"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
    for (const char* hidden :
         {"platformpluginpath", "qwindowtitle", "stylesheet", "<executable_name>"}) {
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
    }
}

// A page's text as a reader sees it: roff's dashes and font changes and
// Markdown's backticks gone, each run of blanks and line ends one space.
std::string as_read(const std::string& page) {
    static const std::regex marks(R"(\\f[BIRP]|`)");
    static const std::regex blanks(R"(\s+)");
    std::string text = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    return std::regex_replace(std::regex_replace(text, marks, ""), blanks, " ");
}

std::string file_text(const std::string& path) {
    std::ifstream file(std::string(SOURCE_DIR) + "/" + path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The paragraph of `help` that begins with `start`.
std::string paragraph(const std::string& help, const std::string& start) {
    const std::size_t at = help.find(start);
    if (at == std::string::npos) return {};
    return as_read(help.substr(at, help.find("\n\n", at) - at));
}

// --help lists the options as the parser takes them, and names the keys and
// variables the program reads; the README and both manual pages name each of
// them, and say in the same words what CHENGLAN_DEBUG does and that one dash
// will do.
TEST(CommandLine, TheReadmeAndTheManualPagesSayWhatHelpSays) {
    const std::string help =
        read_command_line({QStringLiteral("chenglan"), QStringLiteral("--help")}).message;
    std::vector<std::string> names;
    static const std::regex listed(R"(\n  (?:-\w, )?(--[a-z-]+))");
    for (std::sregex_iterator it(help.begin(), help.end(), listed), end; it != end; ++it) {
        names.push_back((*it)[1]);
    }
    ASSERT_GE(names.size(), 5u) << help;
    for (const char* word :
         {addresses::search_root_key, addresses::notice_page_key, settings_file::update_check_key,
          addresses::search_root_variable, addresses::notice_page_variable, "CHENGLAN_DEBUG"}) {
        ASSERT_NE(help.find(word), std::string::npos) << word;
        names.emplace_back(word);
    }
    const std::string debug_scope = paragraph(help, "CHENGLAN_DEBUG set to");
    const std::string one_dash = paragraph(help, "Each long option");
    ASSERT_FALSE(debug_scope.empty()) << help;
    ASSERT_FALSE(one_dash.empty()) << help;

    const struct {
        const char* path;
        std::string debug_scope;
        std::string one_dash;
    } pages[] = {
        {"README.md", debug_scope, one_dash},
        {"docs/chenglan.1", debug_scope, one_dash},
        {"docs/chenglan.zh_CN.1",
         "CHENGLAN_DEBUG 设为任何不为空的值（0 也一样）时，每次传输没有得到完整应答或得到带 HTTP "
         "错误状态的应答、页面的字符集程序不认识、公告页没有在时限内读到，都向标准错误输出写一行，"
         "xdg-open 输出的内容也写到那里。",
         "每个长选项也可以只写一个短横线，例如 -version 或 -search-root 地址。"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.path);
        const std::string text = as_read(file_text(page.path));
        ASSERT_FALSE(text.empty());
        for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << name;
        EXPECT_NE(text.find(page.debug_scope), std::string::npos) << page.debug_scope;
        EXPECT_NE(text.find(page.one_dash), std::string::npos) << page.one_dash;
    }
}

}  // namespace
