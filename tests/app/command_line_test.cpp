// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
};

// What the program passes on to what follows: the switch, and the Qt options
// that decide whether there is a display.
TEST(CommandLine, GivesTheSwitchAndQtsPlatformAndDisplay) {
    const SwitchCase cases[] = {
        {"nothing", {}, std::nullopt, "", ""},
        {"the switch", {"--no-update-check"}, false, "", ""},
        {"the switch with one dash", {"-no-update-check"}, false, "", ""},
        {"platform and display",
         {"-platform", "offscreen", "--display", ":3"},
         std::nullopt,
         "offscreen",
         ":3"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine command_line =
            read_command_line(QStringList{QStringLiteral("chenglan")} + c.arguments);
        EXPECT_FALSE(command_line.exit_code.has_value()) << command_line.message;
        EXPECT_EQ(command_line.update_check, c.update_check);
        EXPECT_EQ(command_line.platform, QString::fromLatin1(c.platform));
        EXPECT_EQ(command_line.display, QString::fromLatin1(c.display));
    }
}

// Qt's options are accepted without being offered to the user.
TEST(CommandLine, HelpListsOnlyTheProgramsOwnOptions) {
    const std::string help =
        read_command_line({QStringLiteral("chenglan"), QStringLiteral("--help")}).message;
    for (const char* shown :
         {"--help", "--version", "--search-root <URL>", "--notice-url <URL>", "--no-update-check",
          "search-root", "notice-url", "update-check", "[General]", "CHENGLAN_DEBUG"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
    for (const char* hidden :
         {"platformpluginpath", "qwindowtitle", "stylesheet", "<executable_name>"}) {
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
    }
}

}  // namespace
