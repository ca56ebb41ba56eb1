// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A user's and a system's configuration folder in a temporary place, named
// by XDG_CONFIG_HOME and XDG_CONFIG_DIRS for the length of a test.
class SettingsFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ::setenv("XDG_CONFIG_HOME", user_folder().toLocal8Bit().constData(), 1);
        const QString system_folders = system_folder(1) + QLatin1Char(':') + system_folder(2);
        ::setenv("XDG_CONFIG_DIRS", system_folders.toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_CONFIG_DIRS");
        ::unsetenv("CHENGLAN_SEARCH_ROOT");
    }

    [[nodiscard]] QString user_folder() const { return root_.filePath(QStringLiteral("user")); }
    [[nodiscard]] QString system_folder(int n) const {
        return root_.filePath(QStringLiteral("system%1").arg(n));
    }
    static QString file_in(const QString& folder) {
        return folder + QStringLiteral("/chenglan/chenglan.conf");
    }
    static void write(const QString& path, const QByteArray& contents) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

  private:
    QTemporaryDir root_;
};

TEST_F(SettingsFilesTest, TheUsersFileComesFirstThenEachSystemFolderInOrder) {
    EXPECT_EQ(settings_file_paths(), (QStringList{file_in(user_folder()), file_in(system_folder(1)),
                                                  file_in(system_folder(2))}));
}

TEST_F(SettingsFilesTest, KeysOutsideAnySectionAreReadAsWrittenAndTheFileIsLeftAlone) {
    const QString path = file_in(user_folder());
    const QByteArray contents =
        "# mirror\n"
        "search-root = http://mirror.example:8080/a,b;c\n"
        "notice-url=\"https://mirror.example/notice.html\"\n"
        "[elsewhere]\n"
        "other=http://not.this.one\n";
    write(path, contents);
    std::vector<std::string> problems;
    const addresses::GivenAddresses given = read_settings_file(path, problems).given;
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(given.origin, addresses::Origin::settings_file);
    EXPECT_EQ(given.file, path.toStdString());
    EXPECT_EQ(given.search_roots, std::vector<std::string>{"http://mirror.example:8080/a,b;c"});
    EXPECT_EQ(given.notice_page, "https://mirror.example/notice.html");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), contents);
}

TEST_F(SettingsFilesTest, AMissingFileGivesNothingAndIsNotMade) {
    std::vector<std::string> problems;
    const settings_file::Reading reading = read_settings_file(file_in(user_folder()), problems);
    const addresses::GivenAddresses& given = reading.given;
    EXPECT_FALSE(reading.update_check.has_value());
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(given.search_roots.empty());
    EXPECT_TRUE(given.notice_page.empty());
    EXPECT_FALSE(QFileInfo::exists(user_folder()));
}

// A folder where the file should be, or a file where its folder should be,
// stand for any file that is there but cannot be read (as root, no file mode
// keeps a file from being read). The system's own words say why.
TEST_F(SettingsFilesTest, AFileThatCannotBeReadIsReportedWithTheReasonAndGivesNothing) {
    struct Case {
        const char* name;
        QString made;  // a folder, or a file when it ends with "!"
        QString read;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", file_in(user_folder()), file_in(user_folder()), "Is a directory"},
        {"a file for the folder", system_folder(1) + QStringLiteral("/chenglan!"),
         file_in(system_folder(1)), "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.made.endsWith(QLatin1Char('!'))) {
            write(c.made.chopped(1), "search-root=http://x\n");
        } else {
            ASSERT_TRUE(QDir().mkpath(c.made));
        }
        std::vector<std::string> problems;
        const settings_file::Reading reading = read_settings_file(c.read, problems);
        EXPECT_EQ(problems, std::vector<std::string>{"chenglan: \"" + c.read.toStdString() +
                                                     "\" cannot be read: " + c.reason});
        EXPECT_TRUE(reading.given.search_roots.empty());
        EXPECT_TRUE(reading.given.notice_page.empty());
    }
}

// The whole order as start-up reads it, and the lines it writes for what it
// passes over.
// Only a regular file up to the limit is read. A FIFO with no writer, an
// endless device and a file past the limit are each named in one line and
// passed over at once; the next file still gives its value.
TEST_F(SettingsFilesTest, AnythingButARegularFileWithinTheLimitIsNamedAndSkipped) {
    const QByteArray line = "search-root=http://user.example\n";
    const QByteArray at_limit =
        line + QByteArray(settings_file::size_limit - line.size() - 1, '#') + "\n";
    struct Case {
        const char* name;
        // Makes the user's file.
        std::function<void(const QString&)> make;
        // The line's end, after the path; empty when the file is read.
        std::string problem;
    };
    const Case cases[] = {
        {"a FIFO without a writer",
         [](const QString& path) { ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0); },
         " skipped: not a regular file"},
        {"a link to an endless device",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
         " skipped: not a regular file"},
        {"one byte past the limit", [&](const QString& path) { write(path, at_limit + "#"); },
         " skipped: larger than 64 KiB"},
        {"exactly at the limit", [&](const QString& path) { write(path, at_limit); }, ""},
    };
    write(file_in(system_folder(1)), "search-root=http://system.example\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file_in(user_folder());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile::remove(path);
        c.make(path);
        std::vector<std::string> problems;
        const settings_file::Reading reading = read_settings_file(path, problems);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(reading.given.search_roots, std::vector<std::string>{"http://user.example"});
            continue;
        }
        EXPECT_EQ(problems,
                  std::vector<std::string>{"chenglan: " + path.toStdString() + c.problem});
        EXPECT_TRUE(reading.given.search_roots.empty());
        EXPECT_EQ(settings_in_force({}, std::nullopt).addresses.search_roots,
                  std::vector<Text>{Text("http://system.example")});
    }
}

TEST_F(SettingsFilesTest, BadValuesAreReportedByFileAndKeyAndTheNextSourceApplies) {
    write(file_in(user_folder()),
          "search-root=mirror.example\nnotice-url=http://user/n\n[x]\nnotice-url=http://x/n\n");
    write(file_in(system_folder(1)), "search-root=http://system1\nnotice-url=http://system1/n\n");
    write(file_in(system_folder(2)), "search-root=http://system2\n");
    ::setenv("CHENGLAN_SEARCH_ROOT", "ftp://variable", 1);

    testing::internal::CaptureStderr();
    const addresses::AddressesInUse in_use = settings_in_force({}, std::nullopt).addresses;
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(in_use.search_roots, std::vector<Text>{Text("http://system1")});
    EXPECT_EQ(in_use.notice_page, Text("http://user/n"));
    // The files' own lines come as each file is read, before the choice.
    EXPECT_EQ(errors,
              "chenglan: ignored notice-url in \"" + file_in(user_folder()).toStdString() +
                  "\", line 4: it stands in section \"[x]\"\n"
                  "chenglan: ignored CHENGLAN_SEARCH_ROOT: \"ftp://variable\" is not an http or "
                  "https address\n"
                  "chenglan: ignored search-root in \"" +
                  file_in(user_folder()).toStdString() +
                  "\": \"mirror.example\" is not an http or https address: it does not begin "
                  "with http:// or https://; did you mean http://mirror.example?\n");
}

TEST_F(SettingsFilesTest, TheCommandLineComesBeforeEveryFile) {
    write(file_in(user_folder()), "search-root=http://user\n");
    const addresses::AddressesInUse in_use =
        settings_in_force({.origin = addresses::Origin::command_line,
                           .file = {},
                           .search_roots = {"http://option"},
                           .notice_page = {}},
                          std::nullopt)
            .addresses;
    EXPECT_EQ(in_use.search_roots, std::vector<Text>{Text("http://option")});
}

struct UpdateCheckCase {
    const char* name;
    const char* user_file;    // nullptr: no file
    const char* system_file;  // in the first system folder
    std::optional<bool> option;
    bool update_check;
};

// The switch goes by the same order as the addresses: the option, then the
// user's file, then the system's, then on. A value refused in one file lets
// the next decide.
TEST_F(SettingsFilesTest, TheUpdateCheckIsTakenFromTheFirstPlaceThatGivesIt) {
    const UpdateCheckCase cases[] = {
        {"nothing anywhere: on", nullptr, nullptr, std::nullopt, true},
        {"the system's file turns it off", nullptr, "update-check=off\n", std::nullopt, false},
        {"the user's file turns it back on", "[General]\nupdate-check=on\n", "update-check=off\n",
         std::nullopt, true},
        {"the user's file turns it off", "update-check=off\n", nullptr, std::nullopt, false},
        {"a refused value in the user's file leaves it to the system's", "update-check=yes\n",
         "update-check=off\n", std::nullopt, false},
        {"the option comes before the user's file", "update-check=on\n", nullptr, false, false},
    };
    for (const UpdateCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file_in(user_folder()));
        QFile::remove(file_in(system_folder(1)));
        if (c.user_file != nullptr) write(file_in(user_folder()), c.user_file);
        if (c.system_file != nullptr) write(file_in(system_folder(1)), c.system_file);
        testing::internal::CaptureStderr();
        const SettingsInForce in_force = settings_in_force({}, c.option);
        static_cast<void>(testing::internal::GetCapturedStderr());
        EXPECT_EQ(in_force.update_check, c.update_check);
    }
}

}  // namespace
