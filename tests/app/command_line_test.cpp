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
    std::string search_root;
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
        {"version", {"--version"}, 0, "chenglan 1.5\n", "", ""},
        {"version, short", {"-v"}, 0, "chenglan 1.5\n", "", ""},
        {"version before a bad address",
         {"--version", "--notice-url", "x"},
         0,
         "chenglan 1.5\n",
         "",
         ""},
        {"help", {"--help"}, 0, "Usage: chenglan [options]\n", "", ""},
        {"help names the settings file", {"-h"}, 0, "chenglan/chenglan.conf", "", ""},
        {"help points to the manual page", {"-h"}, 0, "chenglan(1)", "", ""},
        {"unknown option",
         {"--serach-root", "http://x"},
         2,
         "chenglan: Unknown option 'serach-root'.\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"unknown single-dash option",
         {"-x"},
         2,
         "chenglan: Unknown option 'x'.\nTry 'chenglan --help'.\n",
         "",
         ""},
        {"missing value",
         {"--notice-url"},
         2,
         "chenglan: Missing value after '--notice-url'.\nTry 'chenglan --help'.\n",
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
         "chenglan: unexpected argument '功夫2'\nTry 'chenglan --help'.\n",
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
        EXPECT_EQ(command_line.addresses.search_root, test.search_root);
        EXPECT_EQ(command_line.addresses.notice_page, test.notice_page);
    }
}

// Qt's options are accepted without being offered to the user.
TEST(CommandLine, HelpListsOnlyTheProgramsOwnOptions) {
    const std::string help =
        read_command_line({QStringLiteral("chenglan"), QStringLiteral("--help")}).message;
    for (const char* shown : {"--help", "--version", "--search-root <URL>", "--notice-url <URL>"}) {
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    }
    for (const char* hidden :
         {"platformpluginpath", "qwindowtitle", "stylesheet", "<executable_name>"}) {
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
    }
}

}  // namespace
